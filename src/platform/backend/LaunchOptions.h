#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// How the desktop build emulates the phone: screen, folders, window or headless harness.
// None of it reaches the game, which reads no command line.
struct LaunchOptions {
    // The phone's screen as given; the game is held upright whatever the order (portraitWidth).
    int screenWidth = 540;
    int screenHeight = 960;
    // Unset: the screen's diagonal over a five-inch phone, so a bigger --screen is a denser phone.
    std::optional<double> dpi;
    bool headless = false;
    std::filesystem::path script;   // --script; empty for none
    std::filesystem::path storage;  // --storage; empty for the per-user data folder
    std::filesystem::path app;      // --app; empty for the folder "app" beside the executable
    std::optional<std::uint64_t> seed;
    std::optional<int> frames;  // headless without a script: run this many frames, then leave
    int fps = 30;
    std::string adverts = "none";  // --adverts: the desktop advert networks (none, fill, fail, silent)
    std::string games = "on";      // --games: the desktop games service (on, off, refuse)

    // Names the per-user data folder. Set by main(), never by the command line.
    std::string appId = "app";

    double effectiveDpi() const;
    // The game is locked to portrait, as a phone app: a screen given wider than tall is that
    // phone held sideways, and the app still sees, and the window shows, the upright screen.
    int portraitWidth() const;
    int portraitHeight() const;
};

struct LaunchParse {
    std::optional<LaunchOptions> options;  // unset on a bad command line
    std::string error;                     // why, ready to print
    bool helpAsked = false;                // --help: print launchUsage() and leave with 0
};

// The exit code for a bad command line (or a bad script).
inline constexpr int kExitBadInput = 2;

// args: the arguments after the program name. defaults supplies appId and anything main()
// wants different from the built-in defaults.
LaunchParse parseLaunchOptions(std::span<const std::string_view> args, LaunchOptions defaults = {});
LaunchParse parseLaunchOptions(int argc, char** argv, LaunchOptions defaults = {});

std::string launchUsage(std::string_view program);

}  // namespace platform
