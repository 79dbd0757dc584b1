/*
 * Follows a clip from loadSWF to its unloading, through SWFUpdate and the SwfManager cache. The
 * fixture installs one nested clip file, and loadAndWait starts a load, runs a few frames and
 * returns the loader, whose response holds the clip. Without the cache an answer arrives on a
 * later frame; with it, the answer comes inside loadSWF. The cache is switched on and off and
 * emptied through static calls, so the test that uses it has to put it back.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/ContentFolders.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Graphics.h"
#include "platform/core/Stage.h"
#include "tesmo/mobile/updates/SWFUpdate.h"
#include "tesmo/mobile/updates/SwfManager.h"

namespace {

// Four timelines deep: the clip (10 frames), its child (8), grandchild (6), great-grandchild (4).
const char* kDeepClip = R"({
  "format": "clip", "version": 1, "frames": 10, "width": 40, "height": 20,
  "children": [{"name": "child", "x": 5, "clip": {
    "frames": 8, "bounds": {"x": 0, "y": 0, "w": 4, "h": 4},
    "children": [{"name": "grandchild", "clip": {
      "frames": 6, "bounds": {"x": 0, "y": 0, "w": 4, "h": 4},
      "children": [{"name": "deep", "clip": {"frames": 4, "bounds": {"x": 0, "y": 0, "w": 4, "h": 4}}}]
    }}]
  }}]
})";

// Counts a loader's answers by event type. The listeners hold a pointer to this object, so it must
// outlive any loader that can still send an event.
struct Answers {
    std::map<std::string, int> count;
    void listen(SWFUpdate& loader) {
        for (const char* type : {SWFUpdate::FILE_READY, SWFUpdate::FILE_LOAD_ERROR, SWFUpdate::FILE_SAVE_ERROR})
            loader.addEventListener(type, [this, type](platform::Event&) { ++count[type]; });
    }
    int total() const {
        int n = 0;
        for (auto& [type, c] : count) n += c;
        return n;
    }
};

// Gives null unless there is exactly one child, so a test that expects a single chain of clips
// does not quietly follow the first of several.
std::shared_ptr<platform::MovieClip> only(const platform::MovieClip& clip) {
    auto children = clip.childClips();
    return children.size() == 1 ? children[0] : nullptr;
}

class ClipLoadingTest : public ::testing::Test {
protected:
    void SetUp() override { folders.installed("anim/deep.clip", kDeepClip); }

    // Suits loads that the cache does not answer, since an answer from inside loadSWF fails the
    // check here. The caller reads the clip from the returned loader's response.
    std::shared_ptr<SWFUpdate> loadAndWait(const std::string& path, bool animated) {
        auto loader = platform::make<SWFUpdate>();
        answers.listen(*loader);
        // Counts add up over a test that loads more than once, so the check compares with the
        // total before this load.
        int before = answers.total();
        loader->loadSWF(path, animated);
        EXPECT_EQ(answers.total(), before) << "answered inside loadSWF";
        platform::runtime().advanceFrames(3);
        return loader;
    }

    support::ContentFolders folders;
    Answers answers;
};

TEST_F(ClipLoadingTest, MissingClipReportsAnErrorOnALaterFrame) {
    auto loader = loadAndWait("anim/no_such_clip", true);
    EXPECT_EQ(answers.count[SWFUpdate::FILE_LOAD_ERROR], 1);
    EXPECT_EQ(answers.total(), 1);
    EXPECT_FALSE(loader->response);
}

TEST_F(ClipLoadingTest, CleanUpSilencesALoadUnderWay) {
    // One path would end in an error and the other in success; after cleanUp neither may be
    // reported, even once the usual three frames have run.
    for (const char* path : {"anim/no_such_clip", "anim/deep"}) {
        auto loader = platform::make<SWFUpdate>();
        answers.listen(*loader);
        loader->loadSWF(path);
        loader->cleanUp();
        platform::runtime().advanceFrames(3);
        EXPECT_EQ(answers.total(), 0) << path;
    }
}

TEST_F(ClipLoadingTest, BrokenClipFileReportsAnError) {
    folders.stored("anim/deep.clip", "{\"format\": \"clip\"");  // the storage copy wins, and is cut off
    loadAndWait("anim/deep", true);
    EXPECT_EQ(answers.count[SWFUpdate::FILE_LOAD_ERROR], 1);
    EXPECT_EQ(answers.total(), 1);
}

TEST_F(ClipLoadingTest, AnimatedClipIsPlacedAndPlays) {
    auto loader = loadAndWait("anim/deep", true);
    ASSERT_EQ(answers.count[SWFUpdate::FILE_READY], 1);
    auto clip = loader->response;
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->x(), 0);
    EXPECT_EQ(clip->scaleX(), 1);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_TRUE(only(*clip)->isPlaying());
}

// Freezing stops the clip and two levels below it on their last frames, 10, 8 and 6. The fourth
// level is stopped as well but stays on frame 1.
TEST_F(ClipLoadingTest, FrozenClipShowsLastFramesTwoLevelsDown) {
    auto loader = loadAndWait("anim/deep", false);
    auto clip = loader->response;
    ASSERT_TRUE(clip);
    auto child = only(*clip);
    auto grandchild = only(*child);
    auto deep = only(*grandchild);
    EXPECT_EQ(clip->currentFrame(), 10);
    EXPECT_EQ(child->currentFrame(), 8);
    EXPECT_EQ(grandchild->currentFrame(), 6);
    EXPECT_EQ(deep->currentFrame(), 1);
    for (auto* c : {clip.get(), child.get(), grandchild.get(), deep.get()}) EXPECT_FALSE(c->isPlaying());
}

TEST_F(ClipLoadingTest, LeavingTheStageUnmasksAndUnloads) {
    auto loader = loadAndWait("anim/deep", true);
    auto clip = loader->response;
    ASSERT_TRUE(clip);
    auto stage = platform::Stage::create(100, 100);
    auto holder = platform::make<platform::Sprite>();
    auto mask = platform::make<platform::Sprite>();
    stage->addChild(holder);
    holder->addChild(clip);
    holder->addChild(mask);
    clip->setMask(mask);
    loader->cleanUp();  // the owner lets the loader go; the clip is its own
    platform::runtime().advanceFrames(2);
    EXPECT_FALSE(clip->unloaded());

    // The holder is removed, not the clip itself: the clip must notice leaving the stage through
    // its parent. It then drops its mask and unloads its child too.
    stage->removeChild(holder);
    EXPECT_TRUE(clip->unloaded());
    EXPECT_FALSE(clip->mask());
    EXPECT_TRUE(only(*clip)->unloaded());
}

TEST_F(ClipLoadingTest, ClipCacheHandsTheFirstClipBackRestarted) {
    // Must be on before the first load, so that the loaded clip is kept for the second one.
    SwfManager::setActive(true);
    // Loaded frozen on its last frames, so that the restart to frame 1 further down is a visible
    // change.
    auto first = loadAndWait("anim/deep", false)->response;
    ASSERT_TRUE(first);
    auto stage = platform::Stage::create(100, 100);
    auto mask = platform::make<platform::Sprite>();
    stage->addChild(first);
    first->setMask(mask);
    first->setX(30);
    first->setAlpha(0.2);
    stage->removeChild(first);
    // Off the stage a cached clip loses its mask but is not unloaded, because it will be handed
    // out again.
    EXPECT_FALSE(first->unloaded());
    EXPECT_FALSE(first->mask());

    auto again = platform::make<SWFUpdate>();
    int ready = 0;
    // The listener has to be added before loadSWF, since a cached clip is announced during that
    // call.
    again->addEventListener(SWFUpdate::FILE_READY, [&](platform::Event&) { ++ready; });
    again->loadSWF("anim/deep", true);
    EXPECT_EQ(ready, 1);  // from the cache, before loadSWF returns
    EXPECT_EQ(again->response, first);
    EXPECT_EQ(first->currentFrame(), 1);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(only(*first)->currentFrame(), 1);  // the single child clip restarts too
    // The position and alpha set by the previous user are put back to their defaults.
    EXPECT_EQ(first->x(), 0);
    EXPECT_EQ(first->alpha(), 1);

    // Switching the cache off makes loads build new clips but does not empty it: the first clip
    // can still be fetched until clear().
    SwfManager::setActive(false);
    auto other = loadAndWait("anim/deep", true)->response;
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    SwfManager::addSwf("anim/deep", other);  // the first one stays
    EXPECT_EQ(SwfManager::getSwf("anim/deep"), first);
    EXPECT_FALSE(SwfManager::getSwf("anim/other"));
    SwfManager::clear();
}

}  // namespace
