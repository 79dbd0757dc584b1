/*
 * Loads clips through ClipLoader and counts its ready and error events. load() only starts the
 * work; the answer arrives when the runtime runs a frame, so each test checks the counts around
 * runFrame().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ClipTestSupport.h"
#include "platform/clip/ClipLoader.h"

using namespace platform;
using cliptest::ClipTest;
using cliptest::fixture;

namespace {
// The listeners keep `this`, so the object must stay in place and outlive any frame on which its
// loader may answer.
struct Answers {
    int ready = 0;
    int errors = 0;
    explicit Answers(ClipLoader& loader) {
        loader.addEventListener(ClipLoader::FILE_READY, [this](Event&) { ++ready; });
        loader.addEventListener(ClipLoader::FILE_LOAD_ERROR, [this](Event&) { ++errors; });
    }
};
}  // namespace

TEST_F(ClipTest, LoaderReportsBadFilesOnALaterFrame) {
    // Over the size cap; sparse, so it costs no disk.
    std::filesystem::path huge = std::filesystem::path(TEST_BINARY_DIR) / "huge.clip";
    { std::ofstream(huge) << "{}"; }
    // One byte past the limit, the smallest size that must be refused.
    std::filesystem::resize_file(huge, ClipDocument::kMaxFileBytes + 1);
    for (std::string path : {fixture("absent.clip"), fixture("malformed.clip"), fixture("box20.json"), huge.string()}) {
        std::string name = std::filesystem::path(path).filename().string();
        auto loader = std::make_shared<ClipLoader>();
        Answers answers(*loader);
        loader->load(path);
        // Nothing may be reported inside load() itself.
        EXPECT_EQ(answers.errors, 0) << name;
        EXPECT_TRUE(loader->loading());
        runtime().runFrame();
        EXPECT_EQ(answers.errors, 1) << name;
        EXPECT_EQ(answers.ready, 0) << name;
        EXPECT_FALSE(loader->loading());
        EXPECT_FALSE(loader->clip());
        EXPECT_NE(loader->error().find(name), std::string::npos) << loader->error();
        // Further frames show that the error is told once, not on each frame.
        runtime().advanceFrames(2);
        EXPECT_EQ(answers.errors, 1) << name;
    }
    std::filesystem::remove(huge);
}

TEST_F(ClipTest, LoaderHandsOverAClipThatUnloadsWhenRemoved) {
    auto loader = std::make_shared<ClipLoader>();
    Answers answers(*loader);
    loader->load(fixture("absent.clip"));
    loader->load(fixture("scratch.clip"));  // replaces the first
    EXPECT_EQ(answers.ready, 0);
    runtime().runFrame();
    // The absent file was replaced before a frame ran, so its error must never arrive.
    EXPECT_EQ(answers.errors, 0);
    ASSERT_EQ(answers.ready, 1);
    auto clip = loader->clip();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->totalFrames(), 20);
    stage->addChild(clip);
    runtime().advanceFrames(4);
    EXPECT_EQ(clip->currentFrame(), 5);
    stage->removeChild(clip);
    EXPECT_TRUE(clip->unloaded());
    // The sound began on frame 5. No test code asks for unloading on removal, so the loader must
    // have set it.
    EXPECT_EQ(sounds.stopped, (std::vector<std::string>{"VX_SFX_Sweep1"}));
}

TEST_F(ClipTest, GoneLoaderIsNeverAnswered) {
    int answers = 0;
    {
        auto loader = std::make_shared<ClipLoader>();
        loader->addEventListener(ClipLoader::FILE_READY, [&](Event&) { ++answers; });
        loader->load(fixture("scratch.clip"));
    }
    runtime().runFrame();
    EXPECT_EQ(answers, 0);
}
