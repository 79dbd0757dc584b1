// The game's screens at 1080 x 1920, each figure also given as "floors": a multiple of
// BM_FullFrameCopy (one full-frame copy) measured in the same run, which moves much less with
// the machine's load than the times do.
// - The puzzle screen mid-play: the game's noise background, a real pack clip playing 1080
//   wide, the clock with its marker and the word grid with its bar and cover, as the game
//   builds them.
// - The pack screen as the real start shows it to a player who has closed the how-to-play
//   slides: idle, and while a finger drags the cards to and fro.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "AndroidMain.h"
#include "GamePhone.h"
#include "Main.h"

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
#include "tesmo/strond/StateManager.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// One full-frame copy, in ms: the median of this run's BM_FullFrameCopy figures, or measured
// here when the run left them out.
std::vector<double>& floorRuns() {
    static std::vector<double> runs;
    return runs;
}

double copyFramesMs(BitmapData& from, BitmapData& to, std::int64_t n) {
    const auto begin = Clock::now();
    for (std::int64_t i = 0; i < n; ++i) {
        to.copyPixels(from, from.rect(), {0, 0});
        benchmark::DoNotOptimize(to.surface());
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count() / double(n);
}

double floorMs() {
    auto runs = floorRuns();
    if (runs.empty()) {
        BitmapData from(1080, 1920, false, 0xff336699), to(1080, 1920, false);
        for (int i = 0; i < 5; ++i) runs.push_back(copyFramesMs(from, to, 200));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Times the benchmark's own loop: the figure in floors beside the time.
class FloorCount {
public:
    explicit FloorCount(benchmark::State& state) : state_(state) {}
    ~FloorCount() {
        if (state_.iterations() == 0) return;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin_).count();
        state_.counters["floors"] = ms / double(state_.iterations()) / floorMs();
    }
    FloorCount(const FloorCount&) = delete;
    FloorCount& operator=(const FloorCount&) = delete;

private:
    benchmark::State& state_;
    Clock::time_point begin_ = Clock::now();
};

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
    const auto begin = Clock::now();
    for (auto _ : state) {
        to.copyPixels(from, from.rect(), {0, 0});
        benchmark::DoNotOptimize(to.surface());
    }
    if (state.iterations() > 0)
        floorRuns().push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count() /
                              double(state.iterations()));
}
BENCHMARK(BM_FullFrameCopy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame of play: the clip on its next frame, the clock running down, drawn. partial 0 draws
// everything every frame (as before), 1 only what changed.
void BM_PuzzlePlaying(benchmark::State& state) {
    auto p = buildPuzzle(true);
    p.stage->setPartialRedraw(state.range(0) != 0);
    FloorCount floors(state);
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
    FloorCount floors(state);
    for (auto _ : state) {
        runtime().runFrame();
        benchmark::DoNotOptimize(p.stage->render().surface());
    }
}
BENCHMARK(BM_PuzzleWithoutClip)->ArgName("partial")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The real game, started once for the run and kept to its end (its services are process-wide, so
// it is never taken down), on the pack screen with its cards in place.
struct Game {
    std::shared_ptr<Stage> stage;
    std::shared_ptr<AndroidMain> entry;
};

Game* packScreen() {
    static Game* game = [] {
        fs::path storage = fs::temp_directory_path() / "bench-screens-game";
        fs::remove_all(storage);
        Files::setStorageRoot(storage);
        Save::init();
        Save::show_instructions(false);
        benchphone::setUp(storage, 1080, 1920);
        auto* g = new Game{Stage::create(1080, 1920), make<AndroidMain>()};
        g->stage->addChildAt(g->entry, 0);
        auto frame = [g] {
            runtime().runFrame();
            g->stage->render();
        };
        for (int i = 0; i < 600 && !(g->entry->main() && g->entry->main()->started()); ++i) frame();
        // The cards load one after the other and the carousel settles.
        for (int i = 0; i < 150; ++i) frame();
        return g;
    }();
    return StateManager::currentStateName() == "ScreenPack" ? game : nullptr;
}

// A frame of the pack screen with nothing touched. partial as above.
void BM_PackScreenIdle(benchmark::State& state) {
    Game* game = packScreen();
    if (!game) {
        state.SkipWithError("the pack screen did not come up");
        return;
    }
    game->stage->setPartialRedraw(state.range(0) != 0);
    game->stage->invalidateFrame();
    game->stage->render();
    FloorCount floors(state);
    for (auto _ : state) {
        runtime().runFrame();
        benchmark::DoNotOptimize(game->stage->render().surface());
    }
}
BENCHMARK(BM_PackScreenIdle)->ArgName("partial")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame of the pack screen while a finger, held down on the cards, moves 20 pixels a frame
// to and fro across 600 pixels: every card moves every frame. changed: the share of frames
// that drew anything.
void BM_PackScreenDragging(benchmark::State& state) {
    Game* game = packScreen();
    if (!game) {
        state.SkipWithError("the pack screen did not come up");
        return;
    }
    Stage& stage = *game->stage;
    stage.setPartialRedraw(state.range(0) != 0);
    const double y = stage.stageHeight() / 2.0, from = 240;
    double x = from, step = 20;
    stage.pointerDown(x, y);
    std::int64_t changed = 0;
    {
        FloorCount floors(state);
        for (auto _ : state) {
            x += step;
            if (x <= from || x >= from + 600) step = -step;
            stage.pointerMove(x, y);
            runtime().runFrame();
            benchmark::DoNotOptimize(stage.render().surface());
            changed += stage.frameChanged();
        }
    }
    stage.pointerUp(x, y);
    // The cards glide back into place before the next run.
    for (int i = 0; i < 90; ++i) {
        runtime().runFrame();
        stage.render();
    }
    if (state.iterations() > 0) state.counters["changed"] = double(changed) / double(state.iterations());
}
BENCHMARK(BM_PackScreenDragging)->ArgName("partial")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
