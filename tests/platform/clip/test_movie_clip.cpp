/*
 * Plays clips from fixtures and inline JSON and checks playhead, variables, sounds and pixels
 * after each step. The ClipTest fixture supplies the stage and a record of sounds played and
 * stopped. A clip starts on frame 1 with that frame's script already run, and advances by one with
 * each runFrame() while it is on the stage and playing. A frame count given to the runtime
 * therefore leads to a frame one higher: seven frames from the start end on 8.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ClipTestSupport.h"
#include "platform/core/Bitmap.h"

using namespace platform;
using cliptest::ClipTest;
using cliptest::loadClip;

namespace {
// Records the playhead after each frame, so the list starts with the frame after the current one.
// The clip must be on the stage to move.
std::vector<int> playFrames(MovieClip& clip, int n) {
    std::vector<int> frames;
    for (int i = 0; i < n; ++i) {
        runtime().runFrame();
        frames.push_back(clip.currentFrame());
    }
    return frames;
}

// Reports a document that does not parse but returns null instead of ending the test, so callers
// assert on the result before using it.
std::shared_ptr<MovieClip> clipFromText(const std::string& text) {
    std::string error;
    auto doc = ClipDocument::parse(text, TEST_DATA_DIR "/clip", error);
    EXPECT_TRUE(doc) << error;
    return doc ? MovieClip::create(doc, &error) : nullptr;
}

// The largest difference in a single channel, for colours that rendering may leave slightly off
// the pure value.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)));
    return d;
}
}  // namespace

TEST_F(ClipTest, LabelsBelongToOneFrame) {
    auto clip = loadClip("scratch.clip");
    ASSERT_TRUE(clip);
    clip->setVariable("keep_scratching", false);  // frame 12 would jump back otherwise
    EXPECT_EQ(clip->currentLabels(), (std::vector<ClipLabel>{{"swoosh", 5}, {"scratch", 8}, {"end", 16}}));
    struct Case {
        int frame;
        const char* frameLabel;
        const char* label;
    };
    // currentFrameLabel() is set only on the labelled frame itself, while currentLabel() keeps the
    // last label passed: frame 6 gives "" and "swoosh". Before the first label both are empty.
    for (auto c : {Case{1, "", ""}, Case{4, "", ""}, Case{5, "swoosh", "swoosh"}, Case{6, "", "swoosh"},
                   Case{8, "scratch", "scratch"}, Case{15, "", "scratch"}, Case{16, "end", "end"},
                   Case{20, "", "end"}}) {
        clip->gotoAndStop(c.frame);
        EXPECT_EQ(clip->currentFrame(), c.frame);
        EXPECT_EQ(clip->currentFrameLabel(), c.frameLabel) << "frame " << c.frame;
        EXPECT_EQ(clip->currentLabel(), c.label) << "frame " << c.frame;
    }
    EXPECT_TRUE(clip->gotoAndStop("scratch"));
    EXPECT_EQ(clip->currentFrame(), 8);
    // A goto to an unknown label changes nothing: the clip keeps its frame and, though asked to
    // play, stays stopped.
    EXPECT_FALSE(clip->gotoAndPlay("nowhere"));
    EXPECT_EQ(clip->currentFrame(), 8);
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(ClipTest, ScriptLoopsWhileVariableIsSetThenStops) {
    auto clip = loadClip("scratch.clip");
    ASSERT_TRUE(clip);
    // Frame 1's script ran when the clip was made.
    EXPECT_EQ(clip->getVariable("keep_scratching"), ClipValue(true));
    stage->addChild(clip);
    // Frame 12 sends the playhead back to "scratch" (8) for as long as the variable holds.
    EXPECT_EQ(playFrames(*clip, 16), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 8, 9, 10, 11, 8, 9}));
    // Frame 8 was entered three times, once by playing and twice by the jump, and its sound starts
    // each time. Frame 5 was passed once.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"VX_SFX_Sweep1", "VX_SFX_Scratch", "VX_SFX_Scratch",
                                                       "VX_SFX_Scratch"}));
    clip->setVariable("keep_scratching", false);
    // Play goes on from 9, now passes 12, and stays on 16 where a script stops it.
    EXPECT_EQ(playFrames(*clip, 10), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 16, 16, 16}));
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->currentFrameLabel(), "end");
}

TEST_F(ClipTest, TimelineLoopsAndRunsFrameOneAgain) {
    // The script tells its runs apart: the first finds 0 and sets 1, the second finds 1 and sets
    // 2. The value 2 at the end proves that looping from 3 back to 1 ran it again.
    auto clip = clipFromText(R"({"format": "clip", "version": 1, "frames": 3, "variables": {"passes": 0},
        "scripts": {"1": [{"if": "passes", "then": [{"set": "passes", "value": 2}],
                                           "else": [{"set": "passes", "value": 1}]}]}})");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->getVariable("passes"), ClipValue(1.0));
    stage->addChild(clip);
    EXPECT_EQ(playFrames(*clip, 4), (std::vector<int>{2, 3, 1, 2}));
    EXPECT_EQ(clip->getVariable("passes"), ClipValue(2.0));
}

TEST_F(ClipTest, IfTakesThenForTrueNonZeroAndNonEmpty) {
    auto clip = clipFromText(R"({"format": "clip", "version": 1, "frames": 2, "variables": {"v": false, "took": ""},
        "scripts": {"2": [{"if": "v", "then": [{"set": "took", "value": "then"}],
                                      "else": [{"set": "took", "value": "else"}]}]}})");
    ASSERT_TRUE(clip);
    struct Case {
        ClipValue value;
        const char* took;
    };
    // Numbers count as true unless zero, so -0.5 takes `then`; a string counts as true unless it
    // is empty.
    for (auto& c : {Case{true, "then"}, Case{false, "else"}, Case{0.0, "else"}, Case{-0.5, "then"},
                    Case{std::string(), "else"}, Case{std::string("x"), "then"}}) {
        // Leaving frame 2 makes the later goto enter it anew, and entering is what runs the
        // script. The variable has to be set in between.
        clip->gotoAndStop(1);
        clip->setVariable("v", c.value);
        clip->gotoAndStop(2);
        EXPECT_EQ(clip->getVariable("took"), ClipValue(std::string(c.took))) << c.value.index();
    }
    // An int is stored as a double, the one number type a variable has.
    clip->setVariable("v", 3);
    EXPECT_EQ(clip->getVariable("v"), ClipValue(3.0));
    EXPECT_FALSE(clip->getVariable("missing"));
}

TEST_F(ClipTest, GotoInScriptRunsTargetScriptAfterward) {
    // On frame 2 the goto comes first, yet the rest of that script still runs and sets "two"; only
    // then does frame 5's script set "five". Running the target's script at the goto itself would
    // leave "two".
    auto clip = clipFromText(R"({"format": "clip", "version": 1, "frames": 6, "variables": {"v": "", "n": 0},
        "scripts": {"2": [{"gotoAndStop": 5}, {"set": "v", "value": "two"}],
                    "5": [{"set": "v", "value": "five"}],
                    "3": [{"gotoAndPlay": 4}], "4": [{"gotoAndPlay": 3}]}})");
    ASSERT_TRUE(clip);
    stage->addChild(clip);
    runtime().runFrame();
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_EQ(clip->getVariable("v"), ClipValue(std::string("five")));
    EXPECT_FALSE(clip->isPlaying());
    // Frames 3 and 4 jump to each other: the frame still ends.
    clip->gotoAndPlay(3);
    // Either frame will do. What counts is that gotoAndPlay() returns at all.
    EXPECT_TRUE(clip->currentFrame() == 3 || clip->currentFrame() == 4);
}

TEST_F(ClipTest, ChildClipsPlayWhileParentIsStoppedAndStopAllFreezesThem) {
    auto clip = loadClip("nested.clip");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->childClips().size(), 1u);
    auto sparkle = clip->childClips()[0];
    ASSERT_EQ(sparkle->childClips().size(), 1u);
    auto dot = sparkle->childClips()[0];
    EXPECT_EQ(sparkle->name(), "sparkle");
    EXPECT_EQ(dot->name(), "dot");
    EXPECT_EQ(sparkle->x(), 10);
    EXPECT_EQ(sparkle->scaleY(), 0.5);

    stage->addChild(clip);
    // Six frames on, sparkle goes from 1 to 7 while its parent waits on 3. The dot has five frames
    // and shows 2, 3, 4, 5, 1, 2.
    runtime().advanceFrames(6);
    EXPECT_EQ(clip->currentFrame(), 3);  // its script stopped it
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(sparkle->currentFrame(), 7);
    EXPECT_EQ(dot->currentFrame(), 2);  // five frames, looped once

    clip->stopAll();
    runtime().advanceFrames(5);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(sparkle->currentFrame(), 7);
    EXPECT_EQ(dot->currentFrame(), 2);
    EXPECT_FALSE(sparkle->isPlaying());
    EXPECT_FALSE(dot->isPlaying());

    // stopAll() stops each clip but does not lock it: the dot can be started alone while its
    // parents stay stopped.
    dot->play();
    runtime().runFrame();
    EXPECT_EQ(dot->currentFrame(), 3);
    EXPECT_EQ(sparkle->currentFrame(), 7);
}

TEST_F(ClipTest, AuthoredBoundsSizeTheClipBeforeDrawing) {
    auto clip = clipFromText(R"({"format": "clip", "version": 1, "frames": 2, "lottieFile": "box20.json",
        "bounds": {"x": -10, "y": -5, "w": 50, "h": 30}})");
    ASSERT_TRUE(clip);
    // The size has to come from the document's bounds, as no frame was rendered that could be
    // measured.
    EXPECT_EQ(clip->artworkRenders(), 0u);
    EXPECT_EQ(clip->width(), 50);
    EXPECT_EQ(clip->height(), 30);
    // 100 over the authored width of 50 gives a scale of 2. That also moves the left edge from -10
    // to -20, while y and height stay.
    clip->setWidth(100);
    EXPECT_DOUBLE_EQ(clip->scaleX(), 2);
    EXPECT_EQ(clip->getBounds(stage.get()), (Rectangle{-20, -5, 100, 30}));
}

TEST_F(ClipTest, LastFrameRendersSharpAtDeviceScale) {
    auto clip = loadClip("last_frame.clip");
    ASSERT_TRUE(clip);
    clip->setScaleX(4);  // 20 x 10 shown 80 x 40
    clip->setScaleY(4);
    stage->addChild(clip);
    const std::uint32_t black = 0xff000000, green = 0xff00ff00, blue = 0xff0000ff;

    clip->gotoAndStop(9);
    // The reference is used again after later render() calls, so the test relies on the stage
    // drawing into the same bitmap each time.
    BitmapData& frame = stage->render();
    // At scale 4, pixel 20 is clip x 5, in the left half, and pixel 60 is x 15, in the right half,
    // which turns from black to blue on frame 10.
    EXPECT_LE(channelDistance(frame.getPixel32(20, 20), green), 2);
    EXPECT_LE(channelDistance(frame.getPixel32(60, 20), black), 2);

    // Played into, not jumped to.
    clip->play();
    runtime().runFrame();
    ASSERT_EQ(clip->currentFrame(), 10);
    clip->stop();
    stage->render();
    EXPECT_LE(channelDistance(frame.getPixel32(60, 20), blue), 2);
    // Drawn at 80 x 40, not stretched from 20 x 10: the edge between the halves is one pixel.
    EXPECT_LE(channelDistance(frame.getPixel32(39, 20), green), 2);
    EXPECT_LE(channelDistance(frame.getPixel32(40, 20), blue), 2);
    EXPECT_LE(channelDistance(frame.getPixel32(0, 0), green), 2);
    EXPECT_LE(channelDistance(frame.getPixel32(79, 39), blue), 2);
}

TEST_F(ClipTest, StillClipIsNotRenderedAgain) {
    auto clip = loadClip("scratch.clip");
    ASSERT_TRUE(clip);
    stage->addChild(clip);
    clip->gotoAndStop(4);
    for (int i = 0; i < 3; ++i) {
        runtime().runFrame();
        stage->render();
    }
    // Three stage renders on a stopped clip cost one rendering of its artwork.
    EXPECT_EQ(clip->artworkRenders(), 1u);

    clip->play();
    for (int i = 0; i < 3; ++i) {
        runtime().runFrame();
        stage->render();
    }
    // Frames 5, 6 and 7 add one rendering each to the first.
    EXPECT_EQ(clip->artworkRenders(), 4u);

    // Back on a cached frame at the same size: nothing to rasterise.
    clip->gotoAndStop(6);
    stage->render();
    EXPECT_EQ(clip->artworkRenders(), 4u);
    // The kept pictures belong to one size, so a new scale needs a new rendering even on the same
    // frame.
    clip->setScaleX(2);
    stage->render();
    EXPECT_EQ(clip->artworkRenders(), 5u);
}

TEST_F(ClipTest, UnloadOnRemovalStopsScriptsAndSoundsAndDrawsNothing) {
    auto clip = loadClip("scratch.clip");
    ASSERT_TRUE(clip);
    clip->setUnloadOnRemove(true);
    stage->setColor(0x000000);
    stage->addChild(clip);
    runtime().advanceFrames(7);
    ASSERT_EQ(clip->currentFrame(), 8);
    ASSERT_EQ(sounds.played, (std::vector<std::string>{"VX_SFX_Sweep1", "VX_SFX_Scratch"}));
    // The box is at x = 2 + 7 * 36 / 19 on frame 8.
    EXPECT_GT((stage->render().getPixel32(15, 10) >> 16) & 0xff, 200u);

    stage->removeChild(clip);
    EXPECT_TRUE(clip->unloaded());
    EXPECT_FALSE(clip->isPlaying());
    // The sweep from frame 5 is stopped too, not just the latest sound.
    EXPECT_EQ(sounds.stopped, sounds.played);

    // Unloading is final: neither a return to the stage nor a goto or play() moves the clip or
    // starts a sound.
    stage->addChild(clip);
    runtime().advanceFrames(10);
    EXPECT_EQ(clip->currentFrame(), 8);
    EXPECT_EQ(sounds.played.size(), 2u);
    clip->gotoAndPlay(1);
    clip->play();
    runtime().advanceFrames(3);
    EXPECT_EQ(clip->currentFrame(), 8);
    EXPECT_EQ(stage->render().getPixel32(15, 10), 0xff000000u);
    // Frame 8 was rendered above, yet the count reads 0: it does not outlast the unloading.
    EXPECT_EQ(clip->artworkRenders(), 0u);
}

TEST_F(ClipTest, UnloadReachesClipsInside) {
    auto clip = loadClip("nested.clip");
    ASSERT_TRUE(clip);
    clip->setUnloadOnRemove(true);
    stage->addChild(clip);
    runtime().advanceFrames(2);
    auto sparkle = clip->childClips()[0];
    auto dot = sparkle->childClips()[0];
    stage->removeChild(clip);
    EXPECT_TRUE(sparkle->unloaded());
    EXPECT_TRUE(dot->unloaded());
    // The dot's frame is noted after the removal, so the check holds wherever the playhead stood.
    int frame = dot->currentFrame();
    stage->addChild(clip);
    runtime().advanceFrames(2);
    EXPECT_EQ(dot->currentFrame(), frame);
}

TEST_F(ClipTest, RemovedClipWithoutUnloadPausesAndResumes) {
    auto clip = loadClip("scratch.clip");
    ASSERT_TRUE(clip);
    stage->addChild(clip);
    runtime().advanceFrames(2);
    stage->removeChild(clip);
    runtime().advanceFrames(5);
    // Two frames led to 3 and the five spent off the stage add nothing. Back on it, the next frame
    // is 4, without catching up.
    EXPECT_EQ(clip->currentFrame(), 3);  // off the stage nothing advances
    EXPECT_FALSE(clip->unloaded());
    stage->addChild(clip);
    runtime().runFrame();
    EXPECT_EQ(clip->currentFrame(), 4);
}

TEST_F(ClipTest, AClipMovedToAnotherParentDuringAFrameStillAdvancesOnce) {
    auto clip = loadClip("scratch.clip");
    ASSERT_TRUE(clip);
    auto first = platform::make<platform::Sprite>(), second = platform::make<platform::Sprite>();
    stage->addChild(first);
    stage->addChild(second);
    first->addChild(clip);
    // Registered after the clip's own ticker: moving it gives it a new one in the same phase.
    auto mover = platform::make<platform::Sprite>();
    bool toSecond = true;
    // Each frame moves the clip to the other sprite, so the two runs cover both directions.
    // Without a guard the clip could advance twice, by its old ticker and by the new one.
    mover->addEventListener(platform::events::ENTER_FRAME, [&](platform::Event&) {
        (toSecond ? second : first)->addChild(clip);
        toSecond = !toSecond;
    });
    int before = clip->currentFrame();
    platform::runtime().runFrame();
    EXPECT_EQ(clip->currentFrame(), before + 1);
    platform::runtime().runFrame();
    EXPECT_EQ(clip->currentFrame(), before + 2);
}

TEST_F(ClipTest, EnterFrameWatchesSeeALabelOnTheFrameItIsEnteredWhicheverRegisteredFirst) {
    auto clip = clipFromText(R"({"format":"clip","version":1,"frames":6,"width":10,"height":10,
        "labels":{"swoosh":4},"sounds":{"4":"whoosh"}})");
    ASSERT_TRUE(clip);
    std::vector<std::uint64_t> entered;
    // Notes the runtime's frame number when frame 4 is entered; the sound serves only as a signal
    // for that moment.
    MovieClip::setSoundHook([&](const std::string&) {
        entered.push_back(runtime().frameCount());
        return MovieClip::SoundStopper([] {});
    });
    // The listener keeps a reference to its Watch, so these objects must stay where they are while
    // frames run.
    struct Watch {
        std::shared_ptr<Sprite> sprite = make<Sprite>();
        std::vector<std::uint64_t> saw;
    };
    auto watch = [&](Watch& w) {
        w.sprite->addEventListener(events::ENTER_FRAME, [&w, &clip](Event&) {
            if (clip->currentFrameLabel() == "swoosh") w.saw.push_back(runtime().frameCount());
        });
    };
    Watch before, after;
    // One watch is registered before the clip reaches the stage and one after. Both must see the
    // label on the very frame the sound was started, not one later.
    watch(before);
    stage->addChild(clip);
    watch(after);
    // From frame 1, eight steps over six frames give 2, 3, 4, 5, 6, 1, 2, 3, so the label is
    // entered exactly once.
    runtime().advanceFrames(8);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(before.saw, entered);
    EXPECT_EQ(after.saw, entered);
}

TEST_F(ClipTest, ClipsAdvanceInDisplayOrderNotTheOrderTheyCame) {
    const char* text = R"({"format":"clip","version":1,"frames":3,"width":10,"height":10,
        "sounds":{"2":"%s"},"children":[{"name":"inner","clip":{"frames":3,"sounds":{"2":"%s inner"}}}]})";
    auto clipSaying = [&](const std::string& id) {
        std::string doc = text;
        // Replaces each placeholder in turn, for the clip's own sound and its child's. The loop
        // ends only because the id put in does not contain the placeholder itself.
        for (auto at = doc.find("%s"); at != std::string::npos; at = doc.find("%s")) doc.replace(at, 2, id);
        return clipFromText(doc);
    };
    auto upper = clipSaying("upper"), lower = clipSaying("lower");
    ASSERT_TRUE(upper && lower);
    stage->addChild(upper);
    // Added second but placed at the bottom, so the order of arrival and the display order
    // disagree.
    stage->addChildAt(lower, 0);
    runtime().runFrame();
    // The lower clip goes first, and each clip comes before the child inside it.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"lower", "lower inner", "upper", "upper inner"}));
}

TEST_F(ClipTest, ASoundHookThatUnloadsTheClipEndsTheFrameSafely) {
    // Two sounds on one frame; the first unloads the clip, which drops its document.
    std::string error;
    auto doc = platform::ClipDocument::parse(
        R"({"format":"clip","version":1,"frames":3,"width":10,"height":10,
            "sounds":{"2":["a","b"]},"scripts":{"2":[{"stop":true}]}})",
        TEST_DATA_DIR "/clip", error);
    ASSERT_TRUE(doc) << error;
    auto clip = platform::MovieClip::create(doc, &error);
    ASSERT_TRUE(clip) << error;
    doc.reset();  // the clip is the document's only owner, as for loaded clips
    std::vector<std::string> played;
    // The hook outlives this scope's use of the clip, so it holds a weak pointer; a shared one
    // would keep the clip alive.
    std::weak_ptr<platform::MovieClip> weak = clip;
    platform::MovieClip::setSoundHook([&](const std::string& id) {
        played.push_back(id);
        if (auto c = weak.lock()) c->unload();
        return platform::MovieClip::SoundStopper([] {});
    });
    clip->gotoAndStop(2);
    // Once the first sound has unloaded the clip, "b" must not play, and the rest of the frame may
    // not touch the document that went with it.
    EXPECT_EQ(played, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(clip->unloaded());
}
