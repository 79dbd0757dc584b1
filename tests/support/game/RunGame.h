#pragma once
// gametest::runWholeGame: the whole game, headless in this process, on the application folder
// app at w x h with seed 11, playing dir/script.txt with its storage in dir/storage, against a
// content host that refuses. Answers the game's exit code, -1 when the options do not parse.
// Game tests only: it includes the game's headers.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "AndroidMain.h"
#include "classes/Global.h"
#include "platform/backend/App.h"
#include "support/RefusedHost.h"

namespace gametest {

inline int runWholeGame(const std::filesystem::path& app, const std::filesystem::path& dir, int w, int h) {
    const std::string savedHost = Global::asset_url;
    Global::asset_url = refusedHost();
    std::vector<std::string> args = {"--headless", "--screen", std::to_string(w) + "x" + std::to_string(h),
                                     "--seed",     "11",       "--script",
                                     (dir / "script.txt").string(), "--storage", (dir / "storage").string(),
                                     "--app",      app.string()};
    std::vector<std::string_view> views(args.begin(), args.end());
    auto parsed = platform::parseLaunchOptions(views);
    int code = -1;
    if (parsed.options)
        code = platform::runApp(*parsed.options, [](platform::Stage&) { return platform::make<AndroidMain>(); });
    Global::asset_url = savedHost;
    return code;
}

}  // namespace gametest
