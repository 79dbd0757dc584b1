/*
 * Shared support for clip tests: it loads clip documents from the test data folder and gives each
 * test a fresh stage, a reset clock and a recorder in place of real sound.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clip/ClipDocument.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"

namespace cliptest {

inline std::string fixture(const std::string& name) { return std::string(TEST_DATA_DIR) + "/clip/" + name; }

inline std::shared_ptr<platform::MovieClip> loadClip(const std::string& name) {
    std::string error;
    auto doc = platform::ClipDocument::readFile(fixture(name), error);
    // Failures are recorded without ending the test, so callers must be ready for a null clip.
    EXPECT_TRUE(doc) << error;
    if (!doc) return nullptr;
    auto clip = platform::MovieClip::create(doc, &error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// Records what clip scripts play and which of those plays were stopped.
struct FakeSounds {
    std::vector<std::string> played;
    std::vector<std::string> stopped;
    platform::MovieClip::SoundHook hook() {
        // The hook and its stoppers point back to this object, so it must outlive them. The id is
        // copied into the stopper because the reference ends with the call.
        return [this](const std::string& id) {
            played.push_back(id);
            return platform::MovieClip::SoundStopper([this, id] { stopped.push_back(id); });
        };
    }
};

class ClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::runtime().resetClock();
        platform::MovieClip::setSoundHook(sounds.hook());
        stage = platform::Stage::create(80, 40);
    }
    void TearDown() override { platform::MovieClip::setSoundHook(nullptr); }

    FakeSounds sounds;
    std::shared_ptr<platform::Stage> stage;
};

}  // namespace cliptest
