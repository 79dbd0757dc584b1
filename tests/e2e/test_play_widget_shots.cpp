// Pictures of the play widgets drawn from the generated content, written into the build tree
// (tests/shots/) to be looked at: the grid mid-play over the clock and the marker, and the bonus
// tiles and the question-mark cover over a puzzle picture, on a small and a large phone.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/Embed.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/vexlo/game/AnswerGrid.h"
#include "classes/vexlo/game/Cover.h"
#include "classes/vexlo/game/GameTimer.h"
#include "classes/vexlo/game/HintButton.h"
#include "classes/vexlo/game/ScoreCountDown.h"
#include "classes/vexlo/game/WordButton.h"
#include "classes/vexlo/tiles/Tile.h"
#include "classes/vexlo/tiles/TileControl.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Error.h"
#include "platform/core/Graphics.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Files.h"
#include "platform/io/KeyValueStore.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"
#include "support/Files.h"
#include "support/game/Phone.h"
#include "tesmo/mobile/updates/LoaderEvents.h"
#include "tesmo/mobile/updates/SWFUpdate.h"
#include "tesmo/sound/SoundManager.h"

namespace fs = std::filesystem;

namespace {

// Each test sets up a phone of one size, puts a puzzle picture at the top of its stage, lays real
// play widgets under or over it, moves the virtual clock and writes the rendered stage to a PNG.
// SetUp works out pictureBottom, the edge that the picture's mask and the widgets both use, so it
// must run before anything is placed. The expectations check widget state at the moment of a shot;
// the pixels themselves are not compared.
const fs::path kApp = fs::path(TEST_BINARY_DIR).parent_path() / "bin" / "app";
const fs::path kShots = fs::path(TEST_BINARY_DIR) / "shots";

struct Phone {
    int w, h;
};

class PlayShots : public ::testing::TestWithParam<Phone> {
protected:
    // The phone comes first because the stage, the language and the Size scaling below depend on
    // it. The picture area keeps the 640 x 360 shape: a stage width of 540 gives 303.75, cut to
    // 303, and 1080 gives 607.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kApp / "xml" / "packs2.xml")) << "no generated content at " << kApp;
        phone.emplace(GetParam().w, GetParam().h, phonetest::Content{.application = kApp});
        // A fixed seed makes the runtime's random choices the same in each run, so pictures can be
        // compared by eye between runs.
        platform::runtime().seedRandom(7);
        Lang::language("en");
        stage = phone->stage;
        phone->balance(60);  // so the hint is on offer
        pictureBottom = static_cast<int>(Size::stageWidth() * 360.0 / 640);
    }
    // gtest calls TearDown even when an ASSERT in SetUp has failed, so the phone may never have
    // been made.
    void TearDown() override {
        if (!phone) return;
        stage->removeChildren();
        EXPECT_TRUE(phone->faults.empty()) << phone->faults.front();
    }

    // A puzzle's picture, scaled to the width and masked to the picture area.
    void picture(const std::string& path) {
        auto loader = platform::make<SWFUpdate>();
        bool ready = false;
        // The listener writes to a local by reference. The loop below stops after five frames, so
        // a picture that does not load fails the test instead of hanging it.
        loader->addEventListener(LoaderEvents::FILE_READY, [&](platform::Event&) { ready = true; });
        loader->loadSWF(path);
        for (int i = 0; i < 5 && !ready; ++i) platform::runtime().runFrame();
        ASSERT_TRUE(ready) << path;
        auto clip = loader->response;
        loader->cleanUp();
        double s = Size::stageWidth() / 640.0;
        clip->setScaleX(s);
        clip->setScaleY(s);
        // The clip is scaled evenly by the width, so artwork below the 360th design row would run
        // into the grid. A filled rectangle that ends at pictureBottom masks it off.
        auto mask = platform::make<platform::Sprite>();
        mask->graphics().beginFill(0, 1);
        mask->graphics().drawRect(0, 0, Size::stageWidth(), pictureBottom);
        mask->graphics().endFill();
        stage->addChild(mask);
        clip->setMask(mask);
        stage->addChild(clip);
        // Kept so that the cover test can put the same mask on its cover.
        clip_ = clip;
    }
    // The phone size goes into the name, as in grid_play_540x960.png, so the two runs of a test do
    // not overwrite each other.
    fs::path shoot(const std::string& name) {
        fs::create_directories(kShots);
        fs::path file = kShots / (name + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png");
        support::writeBytes(file, platform::encodePng(stage->render()));
        return file;
    }
    // Moves the virtual clock, so seconds(11) costs no real waiting.
    static void seconds(double s) { platform::runtime().advanceMs(s * 1000); }
    // The middle of an object in stage coordinates, which is what the pointer calls take, whatever
    // container the object sits in.
    platform::Point onStage(const platform::DisplayObject& o) {
        auto b = o.getBounds(stage.get());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

    // Optional because GetParam is read in SetUp to build it, and because TearDown must be able to
    // tell that it was never built.
    std::optional<phonetest::Phone> phone;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::MovieClip> clip_;
    int pictureBottom = 0;
};

TEST_P(PlayShots, GridMidPlayOverTheClock) {
    picture("vexlos/pack_everyday/swf/ev101");
    auto clock = platform::make<GameTimer>();
    clock->setup();
    clock->setY(pictureBottom);
    stage->addChild(clock);
    auto marker = platform::make<ScoreCountDown>();
    marker->scoreCount = 300;
    clock->setup_countdown(marker);
    marker->setY(pictureBottom + Size::sf(3));
    stage->addChild(marker);

    double w = Size::stageWidth();
    auto grid = platform::make<AnswerGrid>();
    grid->setY(pictureBottom);
    // The first rectangle is the room from the picture down to the ad line, the second the answer
    // bar, exactly as high as the clock. The clock must be set up before its barHeight is read
    // here.
    grid->setup("TIME,FLIES", "CLOCK,HOURS,BIRDS,WINGS,FLOATS,MINUTES,SKY,SOARS,WATCH,RUNS", 12,
                {0, 0, w, double(Size::stageHeightAd() - pictureBottom)}, {0, 0, w, double(clock->barHeight)},
                static_cast<int>(marker->height()) - Size::sf(10), false);
    stage->addChild(grid);
    // The waits below add up to 15.8 s and ten frames, so the last shot still falls within the 20
    // given here.
    clock->start_game(20);
    grid->start_game();
    seconds(0.3);
    auto covered = shoot("grid_covered");
    EXPECT_TRUE(fs::exists(covered));

    // The first shot needs the grid still covered, so the red button is tapped only after it and
    // before any word.
    auto red = onStage(*grid->red_button());
    stage->pointerDown(red.x, red.y);
    stage->pointerUp(red.x, red.y);
    seconds(0.5);
    // Gives null for a word that is not in the grid. The callers use the result directly, so they
    // may ask only for words passed to setup above.
    auto word = [&](const std::string& text) {
        for (auto& b : grid->options())
            if (b->text() == text) return b;
        return std::shared_ptr<WordButton>();
    };
    auto flies = word("FLIES");
    auto at = onStage(*flies);
    stage->pointerDown(at.x, at.y);
    stage->pointerUp(at.x, at.y);
    // FLIES has been placed by now, which leaves TIME as the answer word for the hint to mark; the
    // glow is checked further down.
    auto hint = onStage(*grid->hint_button());
    stage->pointerDown(hint.x, hint.y);
    stage->pointerUp(hint.x, hint.y);
    seconds(11);
    // A word held over the bar, left of FLIES: the bar makes room.
    auto time = word("CLOCK");
    at = onStage(*time);
    stage->pointerDown(at.x, at.y);
    // Ten even steps from the button to the bar, with a frame after each so that the widgets can
    // follow the drag. At i = 5 the finger is halfway, at i = 10 exactly on the target.
    for (int i = 1; i <= 10; ++i) {
        stage->pointerMove(at.x + (w * 0.2 - at.x) * i / 10, at.y + (pictureBottom + clock->barHeight / 2.0 - at.y) * i / 10);
        platform::runtime().runFrame();
    }
    seconds(4);  // red blinking by now
    EXPECT_TRUE(word("TIME")->glow_sprite);
    // An ASSERT, since the second place is indexed on the next line.
    ASSERT_EQ(grid->places().size(), 2u);
    auto second = grid->places()[1];
    EXPECT_DOUBLE_EQ(flies->x(), second.x + second.width / 2);  // moved up to make room
    shoot("grid_play");
    stage->pointerUp(w * 0.2, pictureBottom + clock->barHeight / 2.0);
    clock->stop_game();
}

TEST_P(PlayShots, TilesAndCoverOverAPicture) {
    picture("vexlos/pack_everyday/swf/ev102");
    auto tiles = platform::make<TileControl>();
    tiles->setup_cover({0, 0, double(Size::stageWidth()), double(pictureBottom)});
    stage->addChild(tiles);
    // By 8.4 s of this 20 s shuffle four of the nine tiles have gone, which leaves the five
    // expected below.
    tiles->start_shuffle(20);
    seconds(8.4);  // four tiles gone, the highlight roaming
    EXPECT_EQ(tiles->remaining(), 5);
    // Each tile adds 1 only if both it and its highlight are visible, so a highlight left on a
    // removed tile does not count.
    int lit = 0;
    for (auto& t : tiles->tile_vector()) lit += t->visible() && t->highlight->visible();
    EXPECT_EQ(lit, 1);
    shoot("tiles");
    // Taken off so that the cover is pictured over the puzzle alone.
    stage->removeChild(tiles);

    // Must come before create_cover, because a cover made with animations off has no wobbles.
    Save::play_anim(true);
    auto cover = platform::make<Cover>();
    cover->create_cover({0, 0, double(Size::stageWidth()), double(pictureBottom)});
    stage->addChild(cover);
    cover->setMask(clip_->mask());
    seconds(0.5);
    EXPECT_EQ(cover->wobbles().size(), 8u);
    shoot("cover");
}

INSTANTIATE_TEST_SUITE_P(Phones, PlayShots, ::testing::Values(Phone{540, 960}, Phone{1080, 1920}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
