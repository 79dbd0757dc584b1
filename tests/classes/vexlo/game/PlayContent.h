#pragma once
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/Embed.h"
#include "classes/PhoneScreen.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/packs/PackManager.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/image/ImageCodec.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"
#include "tesmo/mobile/updates/ContentFolders.h"
#include "tesmo/sound/SoundManager.h"

// A phone for the play widgets' tests: the controls' test sheet plus the frames of the grid, the
// clock, the tiles and the cover, the texts they show, a saved state, a coin balance the test
// sets, a 30 fps virtual clock and a count of the faults reported to the uncaught-error hook.
namespace playtest {

namespace fs = std::filesystem;
using phonetest::Frame;
using phonetest::kBlue;
using phonetest::kGreen;
using phonetest::kRed;
using phonetest::kYellow;
using phonetest::solid;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kGrey = 0xFF909090;
constexpr std::uint32_t kPurple = 0xFF800080;

constexpr const char* kTexts =
    "<language><timestamp>0</timestamp><hint_btn>Hint?</hint_btn>"
    "<not_enough_coins_msg>Not enough coins</not_enough_coins_msg><not_enough_coins_no>OK</not_enough_coins_no>"
    "</language>";

// Each bonus tile frame in a colour of its own, row and column from 1.
inline std::uint32_t tileColour(int row, int col) {
    return 0xFF000000u | std::uint32_t(row * 60) << 16 | std::uint32_t(col * 60) << 8 | 0x20u;
}

inline std::vector<Frame> playFrames(const std::string& density) {
    auto frames = phonetest::sheetFrames(density);
    frames.push_back({"btn_next_norm", 40, 40, phonetest::panelPixel});  // red corners, blue edges and centre
    frames.push_back({"btn_next_highlight", 40, 40, solid(kYellow)});
    frames.push_back({"btn_next_down", 40, 40, solid(kWhite)});
    frames.push_back({"btn_hint_norm", 40, 40, solid(kGreen)});
    frames.push_back({"silver_panel", 40, 40, solid(kGrey)});
    frames.push_back({"red_button_norm", 40, 40, solid(kRed)});
    frames.push_back({"red_button_down", 40, 40, solid(kYellow)});
    frames.push_back({"time_background", 100, 10, solid(kBlue)});
    frames.push_back({"time_bar_purple", 20, 10, solid(kPurple)});
    frames.push_back({"time_bar_red", 20, 10, solid(kRed)});
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            frames.push_back({"bonus_tile" + std::to_string(r) + std::to_string(c), 32, 18, solid(tileColour(r, c))});
    for (const char* colour : {"blue", "lilac", "red", "yellow"})
        frames.push_back({std::string("question_mark_") + colour, 20, 30, solid(kYellow)});
    return frames;
}

inline void writeSheet(const fs::path& app, const std::string& density) {
    auto frames = playFrames(density);
    int width = 0, height = 0;
    for (auto& f : frames) {
        width += f.w + 2;
        height = std::max(height, f.h);
    }
    platform::BitmapData sheet(width, height, true, 0xFF808080);
    nlohmann::json index = {{"frames", nlohmann::json::object()}};
    int x = 0;
    for (auto& f : frames) {
        for (int py = 0; py < f.h; ++py)
            for (int px = 0; px < f.w; ++px) sheet.setPixel32(x + px, py, f.color(px, py));
        index["frames"][f.name + ".png"] = {{"frame", {{"x", x}, {"y", 0}, {"w", f.w}, {"h", f.h}}}};
        x += f.w + 2;
    }
    phonetest::writeBytes(app / ("embed/spritesheet_" + density + ".png"), platform::encodePng(sheet));
    contenttest::writeFile(app / ("embed/spritesheet_json_" + density + ".json"), index.dump());
}

class PlayPhone {
public:
    PlayPhone(int width, int height) {
        phonetest::installContent(folders.application());
        for (const char* d : {"2", "3", "4"}) writeSheet(folders.application(), d);
        contenttest::writeFile(folders.application() / "xml/lang_en.xml", kTexts);
        platform::setUncaughtErrorHook([this](const std::string&, const std::string& message) {
            faults.push_back(message);
        });
        platform::Tween::killAll();
        platform::DelayedCall::killAll();
        platform::runtime().setFrameRate(30);
        stage = platform::Stage::create(width, height);
        Size::init(*stage);
        Embed::init();
        Lang::language("en");
        Save::init();
        PackManager::packVec.clear();
        SoundManager::stopAll();
    }
    PlayPhone(const PlayPhone&) = delete;
    PlayPhone& operator=(const PlayPhone&) = delete;
    ~PlayPhone() {
        stage->removeChildren();
        platform::Tween::killAll();
        platform::DelayedCall::killAll();
        SoundManager::stopAll();
        PackManager::packVec.clear();
        platform::setUncaughtErrorHook(nullptr);
    }

    // A coin balance of exactly this much: one pack whose prize fund it is, nothing spent.
    void balance(int coins) {
        PackManager::packVec.clear();
        auto& p = PackManager::packVec.emplace_back();
        p.create(0, "p1", "Pack", "", "", "0", [](const std::string&) { return std::optional<pugi::xml_document>{}; });
        if (coins > 0) p.getRound(0).setScore(0, coins);
        Save::currency_spent(0);
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) platform::runtime().runFrame();
    }
    // Whole frames until at least this many seconds have passed.
    static void seconds(double s) { platform::runtime().advanceMs(s * 1000); }
    static double now() { return platform::runtime().now(); }

    void tap(platform::Point p) {
        stage->pointerDown(p.x, p.y);
        stage->pointerUp(p.x, p.y);
    }
    const platform::BitmapData& render() { return stage->render(); }
    // The ids of the effects played since the last call.
    std::vector<std::string> sounds() {
        std::vector<std::string> ids;
        for (auto& s : SoundManager::soundVector()) ids.push_back(s->sndName());
        SoundManager::stopSFX();
        return ids;
    }

    contenttest::ContentFolders folders;
    std::shared_ptr<platform::Stage> stage;
    std::vector<std::string> faults;
};

}  // namespace playtest
