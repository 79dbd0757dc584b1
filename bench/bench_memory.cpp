// The real game's memory on the idle pack screen, headless, at the default phone and at
// 1080 x 1920: on a first start (the how-to-play slides over the pack screen) and once the
// slides are tapped through. The game starts once per process, so each run is a fork of its
// own; the figures are taken while the game still runs, as it quits. Counters: resident and
// peak resident bytes of the process, and bytes the allocator hands out (malloc, all sizes).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AndroidMain.h"
#include "platform/backend/App.h"
#include "platform/core/Event.h"
#include "platform/core/Stage.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct Figures {
    double resident = 0, peakResident = 0, heap = 0;
    bool taken = false;
};

// A /proc/self/status field in bytes ("VmRSS:    1234 kB").
double statusBytes(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) * 1024;
    return 0;
}

Figures sample() {
    struct mallinfo2 m = mallinfo2();
    return {statusBytes("VmRSS"), statusBytes("VmHWM"), double(m.uordblks + m.hblkhd), true};
}

// Runs the game in a child to the idle pack screen and back with its figures.
Figures measure(int width, int height, bool slidesClosed) {
    fs::path run = fs::temp_directory_path() / ("bench-memory-" + std::to_string(::getpid()));
    fs::remove_all(run);
    fs::create_directories(run / "storage");
    std::string script = "waitfor screen ScreenPack 900\nwait 30\n";
    // Every tap on a slide shows the next; the tap on the last closes them.
    if (slidesClosed)
        for (int i = 0; i < 6; ++i) script += "tap " + std::to_string(width / 2) + " " + std::to_string(height / 2) + "\nwait 10\n";
    // Long enough for pictures nothing shows to let their pixels go.
    script += "wait 150\ncheck screen ScreenPack\nquit\n";
    std::ofstream(run / "idle.txt") << script;

    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        LaunchOptions o;
        o.headless = true;
        o.screenWidth = width;
        o.screenHeight = height;
        o.app = APP_DIR;
        o.storage = run / "storage";
        o.script = run / "idle.txt";
        o.seed = 1;
        o.appId = "picture-sayings";
        Figures f;
        NativeApplication::instance().addEventListener(events::EXITING, [&f](Event&) { f = sample(); });
        int code = runApp(o, [](Stage&) { return make<AndroidMain>(); });
        if (code != 0) f.taken = false;
        ssize_t written = write(fds[1], &f, sizeof f);
        _exit(written == ssize_t(sizeof f) ? 0 : 1);
    }
    close(fds[1]);
    Figures f;
    if (pid < 0 || read(fds[0], &f, sizeof f) != ssize_t(sizeof f)) f = {};
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    fs::remove_all(run);
    return f;
}

void BM_IdlePackScreen(benchmark::State& state) {
    int width = int(state.range(0)), height = width * 16 / 9;
    bool slidesClosed = state.range(1) != 0;
    Figures f;
    for (auto _ : state) f = measure(width, height, slidesClosed);
    if (!f.taken) {
        state.SkipWithError("the game did not reach the idle pack screen");
        return;
    }
    using benchmark::Counter;
    state.counters["resident"] = Counter(f.resident, Counter::kDefaults, Counter::kIs1024);
    state.counters["peak_resident"] = Counter(f.peakResident, Counter::kDefaults, Counter::kIs1024);
    state.counters["heap"] = Counter(f.heap, Counter::kDefaults, Counter::kIs1024);
}
BENCHMARK(BM_IdlePackScreen)
    ->ArgNames({"width", "slides_closed"})
    ->ArgsProduct({{540, 1080}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
