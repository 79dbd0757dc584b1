/*
 * Keeps the current screen and the last recordable one in one function-local state, written on
 * every switch and read when Back needs a target.
 */
#include "classes/managers/BackManager.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct Pages {
    std::string current = "ScreenPack";
    std::optional<std::string> previous;
};

Pages& pages() {
    static Pages p;
    return p;
}

// Screens one passes through: Back from them, or from a screen opened from them, skips them.
constexpr std::array<std::string_view, 5> kNeverRecorded = {"ScreenSettings", "ScreenSupport", "ScreenGame",
                                                            "ScreenGamePyramid", "ScreenAbout"};

}  // namespace

void BackManager::page(const std::string& screen) {
    auto& p = pages();
    p.current = screen;
    // A pass-through screen becomes current but leaves previous alone: ScreenPack, then
    // ScreenGame, makes Back lead to ScreenPack.
    if (std::find(kNeverRecorded.begin(), kNeverRecorded.end(), screen) == kNeverRecorded.end()) p.previous = screen;
}

std::optional<std::string> BackManager::page() {
    const auto& current = pages().current;
    if (current == "ScreenAbout" || current == "ScreenSupport") return "ScreenSettings";
    if (current == "ScreenGameEnd") return "ScreenGameMenu";
    if (current == "ScreenGameMenu") return "ScreenPack";
    if (current == "ScreenPack") return std::nullopt;
    // Empty while nothing has been recorded, which callers read like the ScreenPack case.
    return pages().previous;
}

void BackManager::reset() { pages() = Pages{}; }
