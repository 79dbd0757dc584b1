#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/Embed.h"
#include "classes/PhoneScreen.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Size.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/core/Stage.h"
#include "platform/image/ImageCodec.h"
#include "tesmo/mobile/updates/ContentFolders.h"

// A phone for the tests of the boxes and the balance pill: the controls' test sheet plus the
// frames of the boxes, the spinner and the pill, a spinner clip, the texts of the stage boxes,
// and a count of the faults reported to the uncaught-error hook (a missing frame is one).
namespace boxtest {

namespace fs = std::filesystem;
using phonetest::Frame;
using phonetest::kBlue;
using phonetest::kGreen;
using phonetest::kRed;
using phonetest::kYellow;
using phonetest::solid;

constexpr const char* kTexts =
    "<language><timestamp>0</timestamp>"
    "<leave_msg>Leave the game?</leave_msg><leave_no>No</leave_no><leave_yes>Yes</leave_yes>"
    "<not_enough_coins_msg>Not enough coins</not_enough_coins_msg><not_enough_coins_no>OK</not_enough_coins_no>"
    "</language>";

// A clip without artwork, 40 x 40 about its origin.
constexpr const char* kSpinnerClip =
    R"({"format": "clip", "version": 1, "frames": 12, "width": 40, "height": 40,
        "bounds": {"x": -20, "y": -20, "w": 40, "h": 40}})";

inline std::vector<Frame> boxFrames(const std::string& density) {
    auto frames = phonetest::sheetFrames(density);
    // Left half green, right half blue: a mirrored copy shows blue on its left.
    frames.push_back({"btn_message_popup_norm", 40, 40, [](int x, int) { return x < 20 ? kGreen : kBlue; }});
    frames.push_back({"btn_message_popup_down", 40, 40, solid(kYellow)});
    frames.push_back({"btn_message_popup_full_norm", 40, 40, solid(kGreen)});
    frames.push_back({"btn_message_popup_full_down", 40, 40, solid(kYellow)});
    frames.push_back({"message_popup", 40, 40, phonetest::panelPixel});
    frames.push_back({"loading_spinner", 20, 20, solid(kBlue)});
    frames.push_back({"btn_store_norm", 120, 44, solid(kRed)});
    return frames;
}

inline void writeSheet(const fs::path& app, const std::string& density) {
    auto frames = boxFrames(density);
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

// Everything above, in an application folder.
inline void installBoxContent(const fs::path& app) {
    phonetest::installContent(app);
    for (const char* d : {"2", "3", "4"}) writeSheet(app, d);
    contenttest::writeFile(app / "xml/lang_en.xml", kTexts);
    contenttest::writeFile(app / "embed/LoaderMC.clip", kSpinnerClip);
}

class BoxPhone {
public:
    BoxPhone(int width, int height) {
        installBoxContent(folders.application());
        platform::setUncaughtErrorHook([this](const std::string&, const std::string& message) {
            faults.push_back(message);
        });
        stage = platform::Stage::create(width, height);
        Size::init(*stage);
        Embed::init();
        Lang::language("en");
    }
    BoxPhone(const BoxPhone&) = delete;
    BoxPhone& operator=(const BoxPhone&) = delete;
    ~BoxPhone() {
        stage->removeChildren();
        platform::setUncaughtErrorHook(nullptr);
    }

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

    contenttest::ContentFolders folders;
    std::shared_ptr<platform::Stage> stage;
    std::vector<std::string> faults;
};

}  // namespace boxtest
