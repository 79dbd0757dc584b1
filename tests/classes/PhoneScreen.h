#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/Embed.h"
#include "classes/managers/Size.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Stage.h"
#include "platform/image/ImageCodec.h"
#include "tesmo/mobile/updates/ContentFolders.h"

// A phone of a given size for tests of the controls: a stage, Size and Embed initialised from a
// small sprite sheet of our own (the same frames in every density, plus a "marker" frame as wide
// as the density's number), a stand-alone picture and the bundled fonts.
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

inline void writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    contenttest::writeFile(file, std::string(bytes.begin(), bytes.end()));
}

inline void writeSheet(const fs::path& app, const std::string& density) {
    auto frames = sheetFrames(density);
    int width = 0, height = 0;
    for (auto& f : frames) {
        width += f.w + 2;
        height = std::max(height, f.h);
    }
    platform::BitmapData sheet(width, height, true, 0xFF808080);  // grey gaps show a copy overrunning its frame
    nlohmann::json index = {{"frames", nlohmann::json::object()}};
    int x = 0;
    for (auto& f : frames) {
        for (int py = 0; py < f.h; ++py)
            for (int px = 0; px < f.w; ++px) sheet.setPixel32(x + px, py, f.color(px, py));
        index["frames"][f.name + ".png"] = {{"frame", {{"x", x}, {"y", 0}, {"w", f.w}, {"h", f.h}}}};
        x += f.w + 2;
    }
    writeBytes(app / ("embed/spritesheet_" + density + ".png"), platform::encodePng(sheet));
    contenttest::writeFile(app / ("embed/spritesheet_json_" + density + ".json"), index.dump());
}

inline void installContent(const fs::path& app) {
    for (const char* d : {"2", "3", "4"}) {
        writeSheet(app, d);
        platform::BitmapData picture(10 + std::stoi(d), 6, true, kRed);
        writeBytes(app / ("embed/about1_" + std::string(d) + ".png"), platform::encodePng(picture));
    }
    // Links to the machine's copies, under the names the game's build gives them.
    fs::create_directories(app / "fonts");
    const std::pair<const char*, const char*> fonts[] = {
        {"BetecknaGS.ttf", "/usr/share/fonts/truetype/beteckna/BetecknaGS.ttf"},
        {"BetecknaGS-Bold.ttf", "/usr/share/fonts/truetype/beteckna/BetecknaGS-Bold.ttf"},
        {"BebasNeue-Regular.otf", "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf"},
    };
    for (auto& [name, file] : fonts) fs::create_symlink(file, app / "fonts" / name);
}

class PhoneScreen {
public:
    PhoneScreen(int width, int height) {
        installContent(folders.application());
        stage = platform::Stage::create(width, height);
        Size::init(*stage);
        Embed::init();
    }
    PhoneScreen(const PhoneScreen&) = delete;
    PhoneScreen& operator=(const PhoneScreen&) = delete;
    ~PhoneScreen() { stage->removeChildren(); }

    // One frame through the real renderer.
    const platform::BitmapData& render() { return stage->render(); }

    contenttest::ContentFolders folders;
    std::shared_ptr<platform::Stage> stage;
};

}  // namespace phonetest
