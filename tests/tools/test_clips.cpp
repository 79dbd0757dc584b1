/*
 * Checks generated clips by turning their text into a ClipDocument, building a MovieClip from it
 * and then stepping the runtime or jumping to a frame. Timeline tests record the frame numbers and
 * labels seen after each step, while drawing tests read pixels from a bitmap or the rendered
 * stage. Generation itself is tested too: pictures that must be refused, the clip paths made from
 * a folder of packs, and identical output from repeated runs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "contentgen/clips/Clips.h"
#include "platform/clip/ClipDocument.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"

using namespace platform;

namespace {

// Generates the clips on the first call and keeps them until the process ends, so the tests share
// one list and may hold references into it.
const std::vector<contentgen::GeneratedClip>& fixed() {
    static const auto clips = contentgen::fixedClips();
    return clips;
}

// A failed parse is recorded but does not stop the test, since EXPECT_TRUE lets the helper return
// null. Callers have to check the result, or pass it to makeClip, before using it.
std::shared_ptr<const ClipDocument> parse(const std::string& text) {
    std::string error;
    auto doc = ClipDocument::parse(text, ".", error);
    EXPECT_TRUE(doc) << error;
    return doc;
}

std::shared_ptr<const ClipDocument> fixedDoc(const std::string& path) {
    for (auto& c : fixed())
        if (c.path == path) return parse(c.text);
    // The path must match exactly. A miss marks the test as failed and returns null, which
    // makeClip passes on.
    ADD_FAILURE() << "no clip " << path;
    return nullptr;
}

std::shared_ptr<MovieClip> makeClip(const std::shared_ptr<const ClipDocument>& doc) {
    // Handing null through lets the caller's own ASSERT_TRUE end the test after a failed parse or
    // lookup.
    if (!doc) return nullptr;
    std::string error;
    auto clip = MovieClip::create(doc, &error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

class ClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime().resetClock();
        // The hook belongs to the MovieClip class and not to one clip, so it would outlast the
        // test if TearDown did not clear it. The stopper it returns does nothing.
        MovieClip::setSoundHook([](const std::string&) { return MovieClip::SoundStopper([] {}); });
        stage = Stage::create(640, 360);
    }
    void TearDown() override { MovieClip::setSoundHook(nullptr); }
    std::shared_ptr<Stage> stage;
};

// Returns the largest difference in red, green or blue; the alpha byte is left out because the
// shift stops at 16. For 0x203040 against 0xff0000 the differences are 223, 48 and 64, so the
// result is 223. The casts to int come before the subtraction because unsigned values would wrap
// below zero.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)));
    return d;
}

}  // namespace

TEST_F(ClipsTest, EveryFixedClipLoadsAndDraws) {
    std::set<std::string> expected{"embed/LoaderMC.clip", "anim/message_correct.clip", "anim/message_wrong.clip",
                                   "anim/round5_intro.clip"};
    for (const char* host : {"Bonus", "Correct", "Wrong", "Finish"}) expected.insert(std::string("anim/MrZibbo") + host + ".clip");
    for (int n = 1; n <= 4; ++n)
        for (const char* kind : {"round", "bonus"}) expected.insert("anim/" + std::string(kind) + std::to_string(n) + "_intro.clip");
    std::set<std::string> made;
    for (auto& c : fixed()) {
        made.insert(c.path);
        auto clip = makeClip(parse(c.text));
        ASSERT_TRUE(clip) << c.path;
        EXPECT_GT(clip->totalFrames(), 1) << c.path;
        // Something is drawn on the first and the last frame.
        for (int frame : {1, clip->totalFrames()}) {
            clip->gotoAndStop(frame);
            auto b = clip->getBounds(clip.get());
            // The bounds may start at negative coordinates, so the drawing is shifted to put their
            // corner at 0, 0. The extra pixel makes up for the fraction cut off by the cast: a
            // width of 120.5 gives 121. The bitmap starts fully transparent, so any alpha found
            // comes from the clip.
            BitmapData bitmap(int(b.width) + 1, int(b.height) + 1, true, 0);
            bitmap.draw(*clip, Matrix::translation(-b.x, -b.y));
            bool inked = false;
            // Looking at every third pixel in both directions is enough to find ink, and the scan
            // ends at the first hit.
            for (int y = 0; y < bitmap.height() && !inked; y += 3)
                for (int x = 0; x < bitmap.width() && !inked; x += 3) inked = (bitmap.getPixel32(x, y) >> 24) > 0;
            EXPECT_TRUE(inked) << c.path << " frame " << frame;
        }
    }
    // Comparing whole sets catches a missing clip as well as an unexpected one; sixteen paths are
    // expected.
    EXPECT_EQ(made, expected);
}

TEST_F(ClipsTest, IntrosSwooshOnceAndEndStoppedOnTheirLastFrame) {
    for (auto& c : fixed()) {
        if (c.path.find("_intro") == std::string::npos) continue;
        auto doc = parse(c.text);
        auto clip = makeClip(doc);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_GT(doc->frameOf("swoosh"), 1) << c.path;
        stage->addChild(clip);
        std::map<std::string, int> seen;
        // The ten steps beyond the clip's length show that it stays on its last frame instead of
        // starting over.
        for (int i = 0; i < clip->totalFrames() + 10; ++i) {
            runtime().runFrame();
            // A label is counted once for each step that ends on its frame, so a clip resting on a
            // labelled frame would raise the count again and again.
            if (!clip->currentFrameLabel().empty()) ++seen[clip->currentFrameLabel()];
        }
        EXPECT_EQ(seen["swoosh"], 1) << c.path;
        EXPECT_EQ(clip->currentFrame(), clip->totalFrames()) << c.path;
        EXPECT_FALSE(clip->isPlaying()) << c.path;
        if (c.path == "anim/round5_intro.clip") {
            for (int i = 1; i <= 5; ++i) {
                EXPECT_EQ(seen["climb" + std::to_string(i)], 1) << i;
                EXPECT_EQ(seen["show" + std::to_string(i)], 1) << i;
                // A climb label on the last frame would be counted during the extra steps as well,
                // because the clip rests there.
                EXPECT_LT(doc->frameOf("climb" + std::to_string(i)), doc->frames);
            }
        }
        stage->removeChild(clip);
    }
}

TEST_F(ClipsTest, WrongHostScratchesWhileToldToThenStopsOnFrame150) {
    auto doc = fixedDoc("anim/MrZibboWrong.clip");
    auto clip = makeClip(doc);
    ASSERT_TRUE(clip);
    ASSERT_EQ(doc->frames, 150);
    int scratch = doc->frameOf("scratch");
    ASSERT_GT(scratch, 1);
    ASSERT_LT(scratch, 100);
    // The document holds the starting value false, while the new clip already reads true, so the
    // first frame's script has run by the time create returns.
    EXPECT_EQ(doc->variables.at("keep_scratching"), ClipValue(false));
    EXPECT_EQ(clip->getVariable("keep_scratching"), ClipValue(true));  // frame 1's script

    stage->addChild(clip);
    // Entering frame 100 jumps back, so 99 is the last frame shown while scratching.
    int laps = 0, highest = 0;
    for (int i = 0; i < 400; ++i) {
        int before = clip->currentFrame();
        runtime().runFrame();
        highest = std::max(highest, clip->currentFrame());
        // The frame number falls only when the clip jumps back, so each fall counts as one lap.
        if (clip->currentFrame() < before) {
            EXPECT_EQ(before, 99);
            EXPECT_EQ(clip->currentFrame(), scratch);
            ++laps;
        }
    }
    EXPECT_EQ(highest, 99);
    // Reaching frame 99 and jumping takes about 99 steps, which leaves some 300 for four more
    // laps. The loop may therefore be at most 75 frames long, which puts the scratch label at
    // frame 25 or later.
    EXPECT_GE(laps, 5);

    clip->setVariable("keep_scratching", false);
    // From any frame of the loop, frame 150 is fewer than 150 steps away, so 200 steps are enough
    // to arrive and to show that the clip stays there.
    for (int i = 0; i < 200; ++i) runtime().runFrame();
    EXPECT_EQ(clip->currentFrame(), 150);
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(ClipsTest, OtherHostsLoopWithoutEverReturningToTheRisingPose) {
    for (const char* name : {"Bonus", "Correct", "Finish"}) {
        auto clip = makeClip(fixedDoc(std::string("anim/MrZibbo") + name + ".clip"));
        ASSERT_TRUE(clip);
        stage->addChild(clip);
        std::set<std::pair<int, int>> jumps;
        // Three times the clip's length leaves room to go round the loop more than once; repeats
        // of the same jump fall together in the set.
        for (int i = 0; i < 3 * clip->totalFrames(); ++i) {
            int before = clip->currentFrame();
            runtime().runFrame();
            // Anything but a step of one is recorded, so a clip that stood still would add a pair
            // such as {40, 40} and break the count of one.
            if (clip->currentFrame() != before + 1) jumps.insert({before, clip->currentFrame()});
        }
        EXPECT_TRUE(clip->isPlaying()) << name;
        // Only one way back: entering the frame before the last jumps into the loop, past the
        // rising pose; the last frame is left for a frozen clip and never played.
        ASSERT_EQ(jumps.size(), 1u) << name;
        // With 90 frames, the last frame seen before the jump is 88: entering 89 runs the jump
        // within the same step.
        EXPECT_EQ(jumps.begin()->first, clip->totalFrames() - 2) << name;
        EXPECT_GT(jumps.begin()->second, 2) << name;
        stage->removeChild(clip);
    }
}

TEST_F(ClipsTest, ResultClipsStandOnAVariantWhileTheirChildrenPlay) {
    for (const char* path : {"anim/message_correct.clip", "anim/message_wrong.clip"}) {
        auto doc = parse([&] {
            for (auto& c : fixed())
                if (c.path == path) return c.text;
            return std::string();
        }());
        ASSERT_TRUE(doc) << path;
        EXPECT_EQ(doc->frames, 2);
        ASSERT_GE(doc->children.size(), 2u) << path;
        auto clip = makeClip(doc);
        ASSERT_TRUE(clip);
        stage->addChild(clip);
        for (int variant : {1, 2}) {
            // Stopping the parent holds its own timeline on the variant, while the children's
            // timelines keep running.
            clip->gotoAndStop(variant);
            std::vector<int> before;
            for (auto& child : clip->childClips()) before.push_back(child->currentFrame());
            BitmapData first(640, 360);
            first.draw(*clip);
            for (int i = 0; i < 5; ++i) runtime().runFrame();
            EXPECT_EQ(clip->currentFrame(), variant) << path;
            auto children = clip->childClips();
            for (std::size_t i = 0; i < children.size(); ++i) {
                EXPECT_GT(children[i]->totalFrames(), 1);
                // Five steps must leave each child on a different frame. A child looping over
                // exactly five frames would be back where it began and fail here.
                EXPECT_NE(children[i]->currentFrame(), before[i]) << path << " child " << i;
            }
        }
        // The two variants look different.
        clip->gotoAndStop(1);
        BitmapData one(640, 360);
        one.draw(*clip);
        clip->gotoAndStop(2);
        BitmapData two(640, 360);
        two.draw(*clip);
        // The differences at two points are added up, so a clear change at either one is enough to
        // tell the variants apart.
        EXPECT_GT(channelDistance(one.getPixel32(320, 300), two.getPixel32(320, 300)) +
                      channelDistance(one.getPixel32(40, 180), two.getPixel32(40, 180)),
                  40)
            << path;
        stage->removeChild(clip);
    }
}

TEST_F(ClipsTest, LoaderIsCentredOnItsOriginAndSpinsOnItsOwn) {
    auto doc = fixedDoc("embed/LoaderMC.clip");
    ASSERT_TRUE(doc);
    EXPECT_DOUBLE_EQ(doc->bounds.x, -doc->bounds.width / 2);
    EXPECT_DOUBLE_EQ(doc->bounds.y, -doc->bounds.height / 2);
    // The outer clip has no scripts, so the spinning has to come from its single child's timeline.
    EXPECT_TRUE(doc->scripts.empty());
    auto clip = makeClip(doc);
    ASSERT_TRUE(clip);
    auto children = clip->childClips();
    ASSERT_EQ(children.size(), 1u);
    stage->addChild(clip);
    std::set<int> frames;
    // Two full lengths give the child time to pass through all its frames wherever it starts. The
    // set then has as many entries as the child has frames only if none was skipped.
    for (int i = 0; i < 2 * children[0]->totalFrames(); ++i) {
        runtime().runFrame();
        frames.insert(children[0]->currentFrame());
    }
    EXPECT_EQ(int(frames.size()), children[0]->totalFrames());
    EXPECT_TRUE(children[0]->isPlaying());
}

namespace {

// Has one element of each kind, a shape, an emoji and a sign, and each leaves out some of the
// optional fields. The puzzle test probes pixels at these coordinates and colours, so a change
// here has to be made there too.
nlohmann::json samplePicture() {
    return nlohmann::json::parse(R"({"background": "#203040", "elements": [
        {"shape": "rect", "x": 100, "y": 100, "w": 80, "h": 80, "color": "#ff0000", "enter": "left", "delay": 20},
        {"emoji": "🐱", "x": 420, "y": 200, "size": 120, "delay": 10, "motion": "float"},
        {"sign": "+", "x": 260, "y": 200, "size": 90, "color": "#ffff00", "enter": "fade"}
    ]})");
}

}  // namespace

TEST_F(ClipsTest, PuzzleClipShowsItsElementsOnceTheyHaveArrivedThenLoopsItsMotion) {
    auto doc = parse(contentgen::puzzleClip(samplePicture()));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->width, 640);
    EXPECT_EQ(doc->height, 360);
    auto clip = makeClip(doc);
    ASSERT_TRUE(clip);
    int n = clip->totalFrames();
    // The length must lie between 120 and 210 frames.
    EXPECT_GE(n, 4 * 30);
    EXPECT_LE(n, 7 * 30);
    stage->addChild(clip);
    const std::uint32_t background = 0x203040;

    auto at = [&](int x, int y) { return stage->render().getPixel32(x, y) & 0xffffff; };
    clip->gotoAndStop(1);
    EXPECT_LT(channelDistance(at(100, 100), background), 40);  // the box has not come in yet
    EXPECT_LT(channelDistance(at(420, 200), background), 40);
    clip->gotoAndStop(n);
    // Both the red and the yellow are 223 away from the background, so a distance below 60 cannot
    // come from an element that is still absent. The emoji has no single known colour and is only
    // required to differ from the background.
    EXPECT_LT(channelDistance(at(100, 100), 0xff0000), 60);
    EXPECT_GT(channelDistance(at(420, 200), background), 60);
    EXPECT_LT(channelDistance(at(260, 200), 0xffff00), 60);

    // The last frame goes back into the loop, never to the empty first frame.
    clip->gotoAndPlay(n - 1);
    runtime().runFrame();
    runtime().runFrame();
    EXPECT_GT(clip->currentFrame(), 30);
    EXPECT_LT(clip->currentFrame(), n);
    EXPECT_TRUE(clip->isPlaying());
}

TEST_F(ClipsTest, PuzzleClipDrawsEveryKindOfElement) {
    const char* shapes[] = {"circle", "rect", "star", "heart", "arrow", "cloud", "drop", "bolt", "ground", "wave"};
    const char* motions[] = {"none", "bounce", "spin", "wobble", "pulse", "float", "shake", "fall", "rain", "grow"};
    const char* enters[] = {"left", "right", "top", "bottom", "pop", "fade"};
    // Shapes and motions are taken by the same index, so each is drawn once but not in every
    // combination. The six entrances repeat: round 7 draws a bolt entering from the right, with
    // delay 21, rotation 70 and the flip on.
    for (int i = 0; i < 10; ++i) {
        nlohmann::json picture = {{"background", "#000000"}, {"elements", nlohmann::json::array()}};
        picture["elements"].push_back({{"shape", shapes[i]}, {"x", 320}, {"y", 180}, {"w", 120}, {"h", 100},
                                       {"color", "#00ff00"}, {"enter", enters[i % 6]}, {"delay", 3 * i}, {"rotate", 10 * i},
                                       {"flip", i % 2 == 1}});
        picture["elements"].push_back({{"emoji", "⭐"}, {"x", 80}, {"y", 60}, {"size", 60}, {"motion", motions[i]}});
        auto doc = parse(contentgen::puzzleClip(picture));
        auto clip = makeClip(doc);
        ASSERT_TRUE(clip) << shapes[i];
        stage->addChild(clip);
        // On the last frame the entrance is over, so the shape stands at its final place whatever
        // its delay.
        clip->gotoAndStop(clip->totalFrames());
        auto pixel = stage->render().getPixel32(320, 175) & 0xffffff;
        // The background is black and has no green, so a value above 120 has to come from the
        // shape.
        EXPECT_GT((pixel >> 8) & 0xff, 120u) << shapes[i];  // green at the shape's centre
        stage->removeChild(clip);
    }
}

TEST(ClipsSource, PicturesItCannotDrawAreRefused) {
    auto withElement = [](nlohmann::json element) {
        return nlohmann::json{{"background", "#ffffff"}, {"elements", {element}}};
    };
    // Each picture has one fault: an unknown shape, a colour that is not in hex form, an unknown
    // motion, an unknown entrance, an emoji without a size, an empty element list or no
    // background. The other fields are filled in, so that the refusal can be put down to that
    // fault.
    const nlohmann::json bad[] = {
        withElement({{"shape", "hexagon"}, {"x", 1}, {"y", 1}, {"w", 10}, {"h", 10}, {"color", "#000000"}}),
        withElement({{"shape", "rect"}, {"x", 1}, {"y", 1}, {"w", 10}, {"h", 10}, {"color", "red"}}),
        withElement({{"shape", "rect"}, {"x", 1}, {"y", 1}, {"w", 10}, {"h", 10}, {"color", "#000000"}, {"motion", "dance"}}),
        withElement({{"shape", "rect"}, {"x", 1}, {"y", 1}, {"w", 10}, {"h", 10}, {"color", "#000000"}, {"enter", "warp"}}),
        withElement({{"emoji", "🐱"}, {"x", 1}, {"y", 1}}),
        {{"background", "#ffffff"}, {"elements", nlohmann::json::array()}},
        {{"elements", {{{"emoji", "🐱"}, {"x", 1}, {"y", 1}, {"size", 40}}}}},
    };
    for (auto& p : bad) EXPECT_THROW(contentgen::puzzleClip(p), std::runtime_error) << p.dump();
}

TEST(ClipsSource, EveryPuzzleOfEveryListedPackGetsItsClip) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder. Clearing it first removes what an interrupted run with the same id may have left.
    auto dir = std::filesystem::path(TEST_BINARY_DIR) / ("clips_packs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the file is fully
    // written before puzzleClips reads it.
    std::ofstream(dir / "packs.json") << R"({"packs": [{"id": "pack_a"}, {"id": "pack_b"}]})";
    auto puzzle = [](const std::string& id) {
        return nlohmann::json{{"id", id}, {"answer", "X"}, {"picture", samplePicture()}};
    };
    std::ofstream(dir / "pack_a.json") << nlohmann::json{{"rounds", {{puzzle("a1"), puzzle("a2")}}}, {"pyramid", {{puzzle("a3")}}}}.dump();
    // This pack has no pyramid, which must be accepted.
    std::ofstream(dir / "pack_b.json") << nlohmann::json{{"rounds", {{puzzle("b1")}}}}.dump();
    auto clips = contentgen::puzzleClips(dir);
    std::vector<std::string> paths;
    for (auto& c : clips) paths.push_back(c.path);
    // The order counts as well: packs as they are listed, and in each pack the rounds before the
    // pyramid.
    EXPECT_EQ(paths, (std::vector<std::string>{"vexlos/pack_a/swf/a1.clip", "vexlos/pack_a/swf/a2.clip",
                                               "vexlos/pack_a/swf/a3.clip", "vexlos/pack_b/swf/b1.clip"}));
    std::filesystem::remove_all(dir);
}

TEST(ClipsSource, SameSourceSameBytes) {
    auto again = contentgen::fixedClips();
    // The loop indexes both lists, so a difference in length has to end the test here.
    ASSERT_EQ(again.size(), fixed().size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].path, fixed()[i].path);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole clip texts; the
        // path is enough to find the clip.
        EXPECT_TRUE(again[i].text == fixed()[i].text) << again[i].path;
    }
    EXPECT_EQ(contentgen::puzzleClip(samplePicture()), contentgen::puzzleClip(samplePicture()));
}
