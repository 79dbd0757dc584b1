#pragma once
// phonetest::Phone: a phone of a given size for a screen's or a widget's test. It installs, in
// fresh folders, a small sprite sheet of our own (the base frames below plus the frames the test
// asks for, the same in every density), a stand-alone picture, the bundled fonts, and the texts
// and files the test gives; then it resets every static service (support/game/Services.h), makes
// the stage and initialises Size and Embed (and Lang when texts are given). Faults reported to
// the uncaught-error hook are kept in `faults`; the clock runs at 30 frames a second. A test of
// the generated content names its folder in `application` instead.
//
//   phonetest::Phone phone(540, 960, {.frames = {{"my_frame", 40, 40, phonetest::solid(kRed)}},
//                                     .texts = "<language>...</language>"});
//
// Game tests only: it includes the game's headers.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/Embed.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/packs/PackManager.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Files.h"
#include "support/ContentFolders.h"
#include "support/Files.h"
#include "support/game/Services.h"
#include "tesmo/sound/SoundManager.h"

namespace phonetest {

namespace fs = std::filesystem;

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kYellow = 0xFFFFFF00;

struct Frame {
    std::string name;
    int w, h;
    std::function<std::uint32_t(int x, int y)> color;
};

inline std::function<std::uint32_t(int, int)> solid(std::uint32_t c) {
    return [c](int, int) { return c; };
}

// 40 x 40: the corners (outside the default centre slice's row 19 and column 19) red, the rest blue.
inline std::uint32_t panelPixel(int x, int y) { return x != 19 && y != 19 ? kRed : kBlue; }

// The frames every test phone has: the controls' buttons and icons, a panel, a 101 x 51 picture
// and a "marker" frame as wide as the density's number.
inline std::vector<Frame> sheetFrames(const std::string& density) {
    return {
        {"marker", std::stoi(density), 2, solid(kGreen)},
        {"panel", 40, 40, panelPixel},
        {"pic101", 101, 51, solid(kGreen)},
        {"btn_plain", 60, 40, solid(kGreen)},
        {"btn_plain_down", 60, 40, solid(kYellow)},
        {"icon_currency", 20, 20, solid(kYellow)},
        {"icon_currency_pound", 30, 20, solid(kGreen)},
        {"btn_settings_norm", 64, 64, solid(kGreen)},
        {"btn_settings_down", 64, 64, solid(kYellow)},
        {"btn_about_norm", 64, 64, solid(kGreen)},
        {"btn_about_down", 64, 64, solid(kYellow)},
        {"btn_back_norm", 64, 48, solid(kGreen)},
        {"btn_back_down", 64, 48, solid(kYellow)},
        {"btn_home_norm", 64, 48, solid(kGreen)},
        {"btn_home_down", 64, 48, solid(kYellow)},
        {"btn_close_norm", 48, 48, solid(kGreen)},
        {"btn_close_down", 48, 48, solid(kYellow)},
        {"btn_pass", 80, 40, solid(kBlue)},
        {"btn_settings1", 100, 80, solid(kGreen)},
        {"btn_settings1_down", 100, 80, solid(kYellow)},
        {"confetti_red", 24, 24, solid(kRed)},
        {"confetti_yellow", 24, 24, solid(kYellow)},
        {"confetti_blue", 24, 24, solid(kBlue)},
    };
}

// What a test adds to the base content.
struct Content {
    std::vector<Frame> frames = {};  // more sheet frames, the same in every density
    std::string texts = {};          // xml/lang_en.xml; when given, the language is set to it
    std::vector<std::pair<std::string, std::string>> files = {};  // more files, relative to the application folder
    // An application folder made elsewhere (the generated content) read instead of the test
    // content: nothing above is installed, and it is left as it is.
    fs::path application = {};
};

// The sheet of one density: the frames side by side with grey gaps, which show a copy
// overrunning its frame, and its index.
inline void writeSheet(const fs::path& app, const std::string& density, const std::vector<Frame>& extra = {}) {
    auto frames = sheetFrames(density);
    frames.insert(frames.end(), extra.begin(), extra.end());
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
    support::writeBytes(app / ("embed/spritesheet_" + density + ".png"), platform::encodePng(sheet));
    support::writeFile(app / ("embed/spritesheet_json_" + density + ".json"), index.dump());
}

// The whole test content in an application folder (also for a test that starts the real app).
inline void installContent(const fs::path& app, const Content& content = {}) {
    for (const char* d : {"2", "3", "4"}) {
        writeSheet(app, d, content.frames);
        platform::BitmapData picture(10 + std::stoi(d), 6, true, kRed);
        support::writeBytes(app / ("embed/about1_" + std::string(d) + ".png"), platform::encodePng(picture));
    }
    if (!content.texts.empty()) support::writeFile(app / "xml/lang_en.xml", content.texts);
    for (auto& [rel, text] : content.files) support::writeFile(app / rel, text);
    // Links to the machine's copies, under the names the game's build gives them.
    fs::create_directories(app / "fonts");
    const std::pair<const char*, const char*> fonts[] = {
        {"BetecknaGS.ttf", "/usr/share/fonts/truetype/beteckna/BetecknaGS.ttf"},
        {"BetecknaGS-Bold.ttf", "/usr/share/fonts/truetype/beteckna/BetecknaGS-Bold.ttf"},
        {"BebasNeue-Regular.otf", "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf"},
    };
    for (auto& [name, file] : fonts)
        if (!fs::exists(app / "fonts" / name)) fs::create_symlink(file, app / "fonts" / name);
}

class Phone {
public:
    Phone(int width, int height, const Content& content = {}) {
        if (content.application.empty()) installContent(folders.application(), content);
        else platform::Files::setApplicationRoot(content.application);
        support::resetGameServices();
        platform::setUncaughtErrorHook([this](const std::string&, const std::string& message) {
            faults.push_back(message);
        });
        stage = platform::Stage::create(width, height);
        Size::init(*stage);
        Embed::init();
        if (!content.texts.empty()) Lang::language("en");
        Save::init();
    }
    Phone(const Phone&) = delete;
    Phone& operator=(const Phone&) = delete;
    ~Phone() {
        stage->removeChildren();
        support::resetGameServices();
    }

    // One frame through the real renderer.
    const platform::BitmapData& render() { return stage->render(); }
    // A press and a release at a stage point.
    void tap(platform::Point p) {
        stage->pointerDown(p.x, p.y);
        stage->pointerUp(p.x, p.y);
    }
    // The centre of an object's bounds on the stage.
    static platform::Point centreOf(const platform::DisplayObject& object) {
        auto b = object.getBounds(platform::Stage::current());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) platform::runtime().runFrame();
    }
    // Whole frames until at least this many seconds have passed.
    static void seconds(double s) { platform::runtime().advanceMs(s * 1000); }
    static double now() { return platform::runtime().now(); }

    // A coin balance of exactly this much: one pack whose prize fund it is, nothing spent.
    void balance(int coins) {
        PackManager::packVec.clear();
        auto& p = PackManager::packVec.emplace_back();
        p.create(0, "p1", "Pack", "", "", "0", [](const std::string&) { return std::optional<pugi::xml_document>{}; });
        if (coins > 0) p.getRound(0).setScore(0, coins);
        Save::currency_spent(0);
    }
    // The ids of the effects played since the last call.
    std::vector<std::string> sounds() {
        std::vector<std::string> ids;
        for (auto& s : SoundManager::soundVector()) ids.push_back(s->sndName());
        SoundManager::stopSFX();
        return ids;
    }

    support::ContentFolders folders;
    std::shared_ptr<platform::Stage> stage;
    std::vector<std::string> faults;
};

}  // namespace phonetest
