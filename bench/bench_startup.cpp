// The real start of the game, headless at 1080 x 1920 on the generated content, paced as the
// window paces it (30 frames a second of real time), each start in a process of its own (the
// game's services are process-wide). A returning player's start, with the how-to-play slides
// over the first screen (slides:1, until they are closed once) or without (slides:0).
// Reported per start, in milliseconds:
//   time            the end of the splash wait to the first screen drawn (the manual time)
//   to_splash       the device set-up to the splash drawn on the first frame (its black)
//   to_picture      the device set-up to the splash's picture drawn (on a later frame)
//   setup           the frame the wait ends in, through Main's set-up (fonts, sheet, noise, ...)
//   to_complete     the wait's end to the first screen built (Main's "complete")
//   first_draw      drawing the frame that first shows that screen
//   frames          frames from the one the wait ends in to the one that shows the screen
//   splash_busy_ms  the work done on the frames of the splash wait, first frame excepted
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "AndroidMain.h"
#include "GamePhone.h"
#include "Main.h"
#include "Preloader.h"
#include "classes/managers/Save.h"
#include "platform/backend/AppHost.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/io/Files.h"
#include "platform/sound/Sound.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

struct Figures {
    double toSplash = 0;
    double toPicture = 0;
    double setUp = 0;
    double toComplete = 0;
    double firstDraw = 0;
    double gap = 0;
    double frames = 0;
    double splashBusy = 0;
    bool ok = false;
};

// One start, in this process, as the desktop build's device set-up and window loop run it.
Figures startOnce(const fs::path& storage) {
    Figures f;
    const auto begin = Clock::now();
    auto since = [](Clock::time_point from) { return Millis(Clock::now() - from).count(); };

    benchphone::setUp(storage, 1080, 1920);

    auto stage = Stage::create(1080, 1920);
    {
        AppHost host(stage);
        auto entry = make<AndroidMain>();
        stage->addChildAt(entry, 0);

        const Millis frameLength(1000.0 / 30);
        auto last = Clock::now() - std::chrono::duration_cast<Clock::duration>(frameLength);
        auto next = Clock::now();
        Clock::time_point waitEnd{}, frameStart{};
        bool setUpTaken = false, completeTaken = false;
        // Right after the timers of the frame the wait ends in: Main is up to its first wait.
        auto afterTimers = runtime().addTicker(Runtime::Phase::Clips, [&](double) {
            if (setUpTaken || !entry->main()) return;
            setUpTaken = true;
            waitEnd = frameStart;
            f.setUp = since(waitEnd);
            entry->main()->addEventListener(events::COMPLETE, [&](Event&) {
                completeTaken = true;
                f.toComplete = since(waitEnd);
            });
        });
        int frame = 0, waitFrame = -1;
        for (; frame < 600 && !f.ok; ++frame) {
            frameStart = Clock::now();
            double dt = std::clamp(Millis(frameStart - last).count(), 0.0, 100.0);
            last = frameStart;
            host.frame(dt);
            if (frame == 0) f.toSplash = since(begin);
            if (f.toPicture == 0 && entry->splash() && entry->splash()->picture()) f.toPicture = since(begin);
            else if (!setUpTaken) f.splashBusy += since(frameStart);
            if (setUpTaken && waitFrame < 0) waitFrame = frame;
            if (completeTaken) {
                f.gap = since(waitEnd);
                f.frames = frame - waitFrame;
                f.ok = true;
                break;
            }
            next += std::chrono::duration_cast<Clock::duration>(frameLength);
            if (next < Clock::now()) next = Clock::now();
            std::this_thread::sleep_until(next);
        }
        runtime().removeTicker(afterTimers);
        // The frame that built the screen drew it in the same go: what the drawing alone took.
        if (f.ok) f.firstDraw = std::max(0.0, f.gap - f.toComplete);
    }
    stage->removeChildren();
    Sound::shutdown();
    return f;
}

// The slides closed or not, as the saved state has it; in a child, as the game's own store.
void keepSlides(const fs::path& storage, bool slides) {
    const pid_t child = ::fork();
    if (child < 0) return;
    if (child == 0) {
        Files::setStorageRoot(storage);
        Save::init();
        Save::show_instructions(slides);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

// A start in a child process; its figures come back through a pipe.
Figures forkedStart(const fs::path& storage) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(fds[0]);
        Figures f = startOnce(storage);
        [[maybe_unused]] auto n = ::write(fds[1], &f, sizeof f);
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    Figures f;
    if (::read(fds[0], &f, sizeof f) != ssize_t(sizeof f)) f = {};
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return f;
}

void BM_StartUp(benchmark::State& state) {
    const fs::path storage = fs::temp_directory_path() / ("bench-startup-" + std::to_string(::getpid()));
    fs::remove_all(storage);
    // The first start of an install writes its defaults.
    forkedStart(storage);
    keepSlides(storage, state.range(0) != 0);
    Figures sum;
    int runs = 0;
    for (auto _ : state) {
        Figures f = forkedStart(storage);
        if (!f.ok) {
            state.SkipWithError("the first screen never came");
            break;
        }
        state.SetIterationTime(f.gap / 1000);
        sum.toSplash += f.toSplash;
        sum.toPicture += f.toPicture;
        sum.setUp += f.setUp;
        sum.toComplete += f.toComplete;
        sum.firstDraw += f.firstDraw;
        sum.frames += f.frames;
        sum.splashBusy += f.splashBusy;
        ++runs;
    }
    fs::remove_all(storage);
    if (runs == 0) return;
    state.counters["to_splash"] = sum.toSplash / runs;
    state.counters["to_picture"] = sum.toPicture / runs;
    state.counters["setup"] = sum.setUp / runs;
    state.counters["to_complete"] = sum.toComplete / runs;
    state.counters["first_draw"] = sum.firstDraw / runs;
    state.counters["frames"] = sum.frames / runs;
    state.counters["splash_busy_ms"] = sum.splashBusy / runs;
}
BENCHMARK(BM_StartUp)->ArgName("slides")->Arg(1)->Arg(0)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
