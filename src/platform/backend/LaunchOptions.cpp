/*
 * Turns the command line into a LaunchOptions value or an error text. parseLaunchOptions() starts
 * from the caller's defaults, finds each option's setter in a table and lets it check and store
 * the value. The first error ends parsing, and no options are returned with it. Rules that involve
 * several options are checked after the loop, so the order of the arguments does not matter to
 * them.
 */
#include "platform/backend/LaunchOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "platform/services/AdvertNetwork.h"
#include "platform/services/GamesService.h"

namespace platform {

namespace {

constexpr int kMaxSide = 8192;
constexpr double kPhoneDiagonalInches = 5.0;

template <class T>
std::optional<T> wholeNumber(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so end must reach the end of the
    // text: "12px" is refused. A number too big for T sets ec, and an unsigned T takes no minus
    // sign.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> decimal(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which the isfinite test turns away.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> inRange(std::string_view text, int low, int high) {
    auto v = wholeNumber<int>(text);
    if (!v || *v < low || *v > high) return std::nullopt;
    return v;
}

// A step that takes the option's value; it returns an error text, empty when the value is good.
using Setter = std::function<std::string(LaunchOptions&, std::string_view)>;

std::string setScreen(LaunchOptions& o, std::string_view v) {
    // Splits at the first x. Without one both sides stay unset and the shared message below is
    // used; in "1x2x3" the height part "2x3" fails as a number.
    auto x = v.find('x');
    std::optional<int> w, h;
    if (x != std::string_view::npos) {
        w = inRange(v.substr(0, x), 1, kMaxSide);
        h = inRange(v.substr(x + 1), 1, kMaxSide);
    }
    if (!w || !h)
        return "--screen wants WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(kMaxSide) + ", not '" +
               std::string(v) + "'";
    o.screenWidth = *w;
    o.screenHeight = *h;
    return {};
}

std::string setDpi(LaunchOptions& o, std::string_view v) {
    auto d = decimal(v);
    if (!d || *d < 50 || *d > 1000) return "--dpi wants a number from 50 to 1000, not '" + std::string(v) + "'";
    o.dpi = *d;
    return {};
}

// The member pointer lets one function fill either folder field; name is used just for the
// message. The folder is not checked for existence here.
std::string setFolder(std::filesystem::path LaunchOptions::*field, const char* name, LaunchOptions& o,
                      std::string_view v) {
    if (v.empty()) return std::string(name) + " wants a folder";
    o.*field = std::filesystem::path(v);
    return {};
}

std::string setScript(LaunchOptions& o, std::string_view v) {
    if (v.empty()) return "--script wants a file";
    o.script = std::filesystem::path(v);
    return {};
}

std::string setSeed(LaunchOptions& o, std::string_view v) {
    auto s = wholeNumber<std::uint64_t>(v);
    if (!s) return "--seed wants a whole number from 0 to 18446744073709551615, not '" + std::string(v) + "'";
    o.seed = *s;
    return {};
}

std::string setFrames(LaunchOptions& o, std::string_view v) {
    auto n = inRange(v, 1, 1'000'000'000);
    if (!n) return "--frames wants a whole number of frames from 1 up, not '" + std::string(v) + "'";
    o.frames = *n;
    return {};
}

std::string setFps(LaunchOptions& o, std::string_view v) {
    auto n = inRange(v, 1, 240);
    if (!n) return "--fps wants a whole number from 1 to 240, not '" + std::string(v) + "'";
    o.fps = *n;
    return {};
}

std::string setAdverts(LaunchOptions& o, std::string_view v) {
    // The services' own lookup decides which modes are valid; the mode is then stored as text.
    if (!services::advertSettingsFor(v)) return "--adverts wants none, fill, fail or silent, not '" + std::string(v) + "'";
    o.adverts = std::string(v);
    return {};
}

std::string setGames(LaunchOptions& o, std::string_view v) {
    if (!services::gamesSettingsFor(v)) return "--games wants on, off or refuse, not '" + std::string(v) + "'";
    o.games = std::string(v);
    return {};
}

const std::map<std::string_view, Setter>& valueOptions() {
    // Built on the first call and kept for the run. The keys are views of string literals, so they
    // stay valid.
    static const std::map<std::string_view, Setter> table = {
        {"--screen", setScreen},
        {"--dpi", setDpi},
        {"--script", setScript},
        {"--storage",
         [](LaunchOptions& o, std::string_view v) { return setFolder(&LaunchOptions::storage, "--storage", o, v); }},
        {"--app", [](LaunchOptions& o, std::string_view v) { return setFolder(&LaunchOptions::app, "--app", o, v); }},
        {"--seed", setSeed},
        {"--frames", setFrames},
        {"--fps", setFps},
        {"--adverts", setAdverts},
        {"--games", setGames},
    };
    return table;
}

// Options that only make sense together.
std::string checkCombination(const LaunchOptions& o) {
    // The first broken rule gives the message: --script with --frames is reported as a clash
    // whether or not --headless is there.
    bool hasScript = !o.script.empty();
    if (hasScript && o.frames) return "--script and --frames do not go together: a script says when it ends";
    if (!o.headless && hasScript) return "--script needs --headless";
    if (!o.headless && o.frames) return "--frames needs --headless";
    if (o.headless && !hasScript && !o.frames)
        return "--headless needs --script FILE or --frames N: nothing else would end the run";
    return {};
}

LaunchParse failure(std::string error) {
    // options stays unset, which is how the caller tells a failure from a good parse.
    LaunchParse p;
    p.error = std::move(error);
    return p;
}

}  // namespace

double LaunchOptions::effectiveDpi() const {
    if (dpi) return *dpi;
    // For 540x960 the diagonal is about 1101.5 pixels, and over 5 inches that rounds to 220 dpi.
    // Swapping the sides gives the same result.
    double diagonal = std::hypot(double(screenWidth), double(screenHeight));
    return std::round(diagonal / kPhoneDiagonalInches);
}

int LaunchOptions::portraitWidth() const { return std::min(screenWidth, screenHeight); }

int LaunchOptions::portraitHeight() const { return std::max(screenWidth, screenHeight); }

LaunchParse parseLaunchOptions(std::span<const std::string_view> args, LaunchOptions defaults) {
    // Options are applied to this copy in order, so a repeated option keeps its last value.
    LaunchOptions o = std::move(defaults);
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Help returns at once, so later arguments are not looked at, but an error in an earlier
        // one has already been returned.
        if (arg == "--help" || arg == "-h") {
            LaunchParse p;
            p.helpAsked = true;
            return p;
        }
        // This option takes no value: "--headless=1" misses this test, is not in the table either,
        // and ends as an unknown option.
        if (arg == "--headless") {
            o.headless = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        // Splits at the first '=', so "--app=a=b" gives the value "a=b". In "--seed=" the value is
        // empty but set, so the next argument is not used up and the setter refuses the empty
        // text.
        if (auto eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        auto it = valueOptions().find(name);
        if (it == valueOptions().end()) return failure("unknown option '" + std::string(arg) + "'");
        if (!value) {
            if (i + 1 >= args.size()) return failure(std::string(name) + " wants a value");
            // The next argument is taken as the value whatever it looks like, even when it starts
            // with dashes; the increment keeps the loop from reading it again as an option.
            value = args[++i];
        }
        if (auto error = it->second(o, *value); !error.empty()) return failure(error);
    }
    if (auto error = checkCombination(o); !error.empty()) return failure(error);
    LaunchParse p;
    p.options = std::move(o);
    return p;
}

LaunchParse parseLaunchOptions(int argc, char** argv, LaunchOptions defaults) {
    std::vector<std::string_view> args;
    // Skips the program name. The views point into argv, and the setters store their own copies of
    // what they keep.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseLaunchOptions(args, std::move(defaults));
}

std::string launchUsage(std::string_view program) {
    // The defaults in this text are written by hand, so a change to those in LaunchOptions must be
    // made here too.
    return "usage: " + std::string(program) +
           " [options]\n"
           "  --screen WxH     the phone's screen in pixels (default 540x960); the game is held upright,\n"
           "                   so 960x540 is the same phone, shown 540 wide and 960 tall\n"
           "  --dpi N          the phone's density (default: the screen's diagonal over 5 inches)\n"
           "  --storage DIR    the per-user storage folder (default: the user's data folder)\n"
           "  --app DIR        the application folder (default: 'app' beside the program)\n"
           "  --seed N         a fixed seed for the random source (default: a fresh one at each start)\n"
           "  --fps N          frames per second (default 30)\n"
           "  --adverts MODE   the advert networks: none (default), fill, fail or silent\n"
           "  --games MODE     the games service: on (default), off or refuse\n"
           "  --headless       no window; needs --script or --frames\n"
           "  --script FILE    headless: run the commands of FILE, then leave\n"
           "  --frames N       headless: run N frames, then leave\n";
}

}  // namespace platform
