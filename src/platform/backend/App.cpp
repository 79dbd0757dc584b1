/*
 * Runs the app from launch options to exit code. runApp loads the script, resolves the folders,
 * sets up the process-wide services, and only then makes the stage and the entry object and enters
 * the frame loop. Failures before the loop print a reason and return a non-zero code. Teardown
 * goes the other way: host, stage children, then sound.
 */
#include "platform/backend/App.h"

#include <SDL.h>

#include <iostream>
#include <optional>

#include "platform/backend/AppHost.h"
#include "platform/backend/Backends.h"
#include "platform/backend/ConsoleErrorHook.h"
#include "platform/backend/ScriptRunner.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/io/Device.h"
#include "platform/io/Files.h"
#include "platform/services/AdvertNetwork.h"
#include "platform/services/GamesService.h"
#include "platform/sound/Sound.h"
#include "platform/text/Fonts.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Both paths are absolute once resolveFolders returns, so a later change of working directory does
// not move them.
struct Folders {
    fs::path storage;
    fs::path application;
};

// SDL allocates the returned string, so it is copied into a path before SDL_free. On failure error
// also points the user to --storage.
std::optional<fs::path> defaultStorage(const std::string& appId, std::string& error) {
    char* pref = SDL_GetPrefPath("", appId.c_str());
    if (!pref) {
        error = std::string("no per-user data folder: ") + SDL_GetError() + " (--storage names one)";
        return std::nullopt;
    }
    fs::path p(pref);
    SDL_free(pref);
    return p;
}

// SDL_GetBasePath can return null; the current directory then stands in, and SDL_free accepts the
// null.
fs::path defaultApplication() {
    char* base = SDL_GetBasePath();
    fs::path p = base ? fs::path(base) : fs::current_path();
    SDL_free(base);
    return p / "app";
}

// The storage folder must exist or be creatable, or the run stops. The application folder is not
// checked here; runApp prints a note when it is absent.
std::optional<Folders> resolveFolders(const LaunchOptions& o, std::string& error) {
    Folders f;
    if (o.storage.empty()) {
        auto s = defaultStorage(o.appId, error);
        if (!s) return std::nullopt;
        f.storage = *s;
    } else {
        f.storage = o.storage;
    }
    std::error_code ec;
    fs::create_directories(f.storage, ec);
    // The folder itself is the test, not ec: one that already exists passes, while a plain file in
    // its place fails.
    if (!fs::is_directory(f.storage)) {
        error = "cannot make the storage folder " + f.storage.string();
        return std::nullopt;
    }
    f.application = o.app.empty() ? defaultApplication() : o.app;
    f.storage = fs::absolute(f.storage);
    f.application = fs::absolute(f.application);
    return f;
}

// What runApp changes in the process-wide services, undone when the run ends.
class DeviceSetup {
public:
    DeviceSetup(const LaunchOptions& o, const Folders& folders) {
        runtime().setFrameRate(o.fps);
        // Every start draws afresh (play orders, grids, the noise), as a phone does; --seed repeats a run.
        runtime().seedRandom(o.seed ? *o.seed : Runtime::entropySeed());
        Files::setStorageRoot(folders.storage);
        Files::setApplicationRoot(folders.application);
        device().setScreen(o.portraitWidth(), o.portraitHeight(), o.effectiveDpi());
        // A missing fonts folder is skipped without a word, and an incomplete set gives just a
        // note: neither stops the start.
        if (fs::path fonts = folders.application / "fonts"; fs::is_directory(fonts) && !Fonts::registerBundled(fonts))
            std::cerr << "note: some bundled fonts are missing from " << fonts.string() << "\n";
        // The window opens the audio device while the app builds its first screen.
        if (o.headless) Sound::init(Sound::Backend::Null);
        else Sound::initInBackground();
        services::configureAdverts(*services::advertSettingsFor(o.adverts));
        services::GamesService::instance().configure(*services::gamesSettingsFor(o.games));
        setUncaughtErrorHook(consoleErrorHook(std::cerr));
        auto& app = NativeApplication::instance();
        // The application instance is shared by the whole process, so an exit request left by an
        // earlier run would otherwise carry over into this one.
        app.clearExitRequest();
        app.activate();
    }
    ~DeviceSetup() {
        Sound::shutdown();
        NativeApplication::instance().setKeepAwake(false);
    }
    DeviceSetup(const DeviceSetup&) = delete;
    DeviceSetup& operator=(const DeviceSetup&) = delete;
};

// Returns null both when the factory throws and when it yields nothing. An exception also goes to
// the uncaught-error hook, which DeviceSetup must have installed by then.
std::shared_ptr<DisplayObject> makeEntryObject(const EntryFactory& makeEntry, Stage& stage) {
    std::shared_ptr<DisplayObject> entry;
    try {
        entry = makeEntry(stage);
    } catch (...) {
        reportUncaught(std::current_exception());
        std::cerr << "the app could not start: its entry object failed\n";
        return nullptr;
    }
    if (!entry) std::cerr << "the app could not start: no entry object\n";
    return entry;
}

}  // namespace

int runApp(const LaunchOptions& options, EntryFactory makeEntry) {
    std::string error;
    std::optional<ScriptRunner> script;
    // Loaded first, so a bad script ends the run before any folder is made or service changed. It
    // is checked in a window run too, but passed on only to a headless one.
    if (!options.script.empty()) {
        script = ScriptRunner::load(options.script, error);
        if (!script) {
            std::cerr << error << "\n";
            return kExitBadInput;
        }
    }
    auto folders = resolveFolders(options, error);
    if (!folders) {
        std::cerr << error << "\n";
        return 1;
    }
    if (!fs::is_directory(folders->application))
        std::cerr << "note: no application folder at " << folders->application.string() << " (--app names one)\n";

    // Declared before stage, so it is destroyed after it: sound is still up while the display tree
    // is taken down.
    DeviceSetup setup(options, *folders);
    auto stage = Stage::create(options.portraitWidth(), options.portraitHeight());
    // Stays 1 when there is no entry object, since the loop that would replace it is never
    // entered.
    int code = 1;
    {
        AppHost host(stage);
        if (auto entry = makeEntryObject(makeEntry, *stage)) {
            // Index 0 puts the entry beneath whatever its factory has already added to the stage.
            stage->addChildAt(entry, 0);
            code = options.headless ? runHeadless(host, options, script ? &*script : nullptr, std::cerr)
                                    : runWindowed(host, options, std::cerr);
        }
    }
    // Done after the host is gone but while setup is alive, so handlers that run on removal still
    // find the services in place.
    stage->removeChildren();
    return code;
}

}  // namespace platform
