// The nearest thing to the puzzle screen mid-play that the runtime has today, at 1080 x 1920:
// the game's noise background, a real pack clip playing 1080 wide, the clock with its marker
// and the word grid with its bar and cover, as the game builds them. Each figure is also worth
// reading as a multiple of BM_FullFrameCopy (one full-frame copy, in the same run).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "classes/Embed.h"
#include "classes/managers/BackgroundManager.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/game/AnswerGrid.h"
#include "classes/vexlo/game/GameTimer.h"
#include "classes/vexlo/game/ScoreCountDown.h"
#include "platform/clip/ClipDocument.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/io/Files.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct Puzzle {
    std::shared_ptr<Stage> stage;
    std::shared_ptr<MovieClip> clip;
    std::shared_ptr<AnswerGrid> grid;
    std::shared_ptr<GameTimer> timer;
};

Puzzle buildPuzzle(bool withClip) {
    fs::path app = APP_DIR;
    fs::path storage = fs::temp_directory_path() / "bench-screens-storage";
    fs::create_directories(storage);
    Files::setApplicationRoot(app);
    Files::setStorageRoot(storage);
    runtime().setFrameRate(30);
    Puzzle p;
    p.stage = Stage::create(1080, 1920);
    Size::init(*p.stage);
    Embed::init();
    Lang::language("en");
    Save::init();
    auto back = make<Sprite>();
    p.stage->addChild(back);
    BackgroundManager::init(*back);

    double top = 1080.0 * 9 / 16;
    if (withClip) {
        std::string error;
        auto doc = ClipDocument::readFile((app / "vexlos/pack_everyday/swf/ev407.clip").string(), error);
        p.clip = doc ? MovieClip::create(doc, &error) : nullptr;
        if (!p.clip) throw std::runtime_error("bench clip: " + error);
        p.clip->setWidth(1080);
        p.clip->setScaleY(p.clip->scaleX());
        top = p.clip->height();
        p.stage->addChild(p.clip);
        p.clip->play();
    }
    double bar = Size::sf(54.0 / 2);
    p.grid = make<AnswerGrid>();
    p.grid->setY(top);
    p.grid->setup("a,bird,in,the,hand", "two,bush,worth,is,stone", 9, Rectangle{0, 0, 1080, 1920 - top},
                  Rectangle{0, 0, 1080, bar}, int(bar), false);
    p.stage->addChild(p.grid);
    p.grid->start_game();
    p.timer = make<GameTimer>();
    p.timer->setup();
    p.timer->setY(top);
    p.stage->addChild(p.timer);
    auto marker = make<ScoreCountDown>();
    marker->scoreCount = 500;
    p.timer->setup_countdown(marker);
    p.stage->addChild(marker);
    p.timer->start_game(60);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            runtime().runFrame();
            p.stage->render();
        }
    };
    frames(10);
    // The cover tapped away, the words in their cells.
    auto red = p.grid->red_button();
    double x = red->x() + p.grid->buzzer_cover()->x(), y = top + red->y();
    p.stage->pointerDown(x, y);
    p.stage->pointerUp(x, y);
    frames(30);
    return p;
}

void BM_FullFrameCopy(benchmark::State& state) {
    BitmapData from(1080, 1920, false, 0xff336699), to(1080, 1920, false);
    for (auto _ : state) {
        to.copyPixels(from, from.rect(), {0, 0});
        benchmark::DoNotOptimize(to.surface());
    }
}
BENCHMARK(BM_FullFrameCopy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame of play: the clip on its next frame, the clock running down, drawn. partial 0 draws
// everything every frame (as before), 1 only what changed.
void BM_PuzzlePlaying(benchmark::State& state) {
    auto p = buildPuzzle(true);
    p.stage->setPartialRedraw(state.range(0) != 0);
    for (auto _ : state) {
        runtime().runFrame();
        benchmark::DoNotOptimize(p.stage->render().surface());
        // The clip loops: keep it playing.
        if (!p.clip->isPlaying()) p.clip->gotoAndPlay(1);
    }
}
BENCHMARK(BM_PuzzlePlaying)->ArgName("partial")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same screen without the clip: the clock and grid alone.
void BM_PuzzleWithoutClip(benchmark::State& state) {
    auto p = buildPuzzle(false);
    p.stage->setPartialRedraw(state.range(0) != 0);
    for (auto _ : state) {
        runtime().runFrame();
        benchmark::DoNotOptimize(p.stage->render().surface());
    }
}
BENCHMARK(BM_PuzzleWithoutClip)->ArgName("partial")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
