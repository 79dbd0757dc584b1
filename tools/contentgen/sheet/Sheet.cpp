/*
 * Turns the frame catalogue into picture files and the JSON indexes that describe them, in two
 * shapes. For a plain density, all frames are rendered at one scale, packed into a single sheet
 * and indexed by rectangle. For the sharper density, each frame becomes a picture of its own at
 * its own scale, handed to a callback and indexed by file path. The writing step drives both,
 * encodes the pictures as PNG and throws when an encoding comes back empty.
 */
#include "contentgen/sheet/Sheet.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>

#include "contentgen/sheet/SheetFrames.h"
#include "contentgen/sheet/SheetPacker.h"
#include "contentgen/sheet/SheetPaint.h"
#include "platform/image/ImageCodec.h"

namespace contentgen {

double sharperFrameScale(const std::string& name) {
    // The frames their owners show larger than asset scale on a 1080 x 1920 phone, with the
    // largest scale there against their density "4" size, rounded up to a quarter (frame sizes
    // are multiples of 4, so every frame stays whole pixels).
    static const std::map<std::string, double, std::less<>> enlarged = {
        {"red_button_norm", 5}, {"red_button_down", 5},              // the buzzer fills the word grid
        {"locked_pack", 3.75}, {"new_pack", 3.75},                  // 0.4 of the width on a pack card
        {"speech_bubble", 3}, {"speech_bubble_final", 3},            // a round page's width
        {"speech_bubble_round1", 3}, {"speech_bubble_round2", 3},
        {"speech_bubble_round3", 3}, {"speech_bubble_round4", 3},
        {"time_background", 2.75}, {"time_bar_purple", 2.75}, {"time_bar_red", 2.75},  // the stage's width
        {"btn_pyramid_active", 2.75}, {"btn_pyramid_highlight", 2.75}, {"btn_pyramid_inactive", 2.75},
        {"btn_next_long_norm", 2.25}, {"btn_next_long_down", 2.25}, {"btn_red_long_norm", 2.25},  // 0.8 of the width
        {"btn_next_norm", 2.25}, {"btn_next_down", 2.25}, {"btn_next_highlight", 2.25},
        {"logo", 2}, {"pack_label", 2}, {"confetti_blue", 2}, {"confetti_red", 2}, {"confetti_yellow", 2},
        {"btn_share_norm", 2}, {"btn_share_down", 2}, {"btn_leaderboard_norm", 2}, {"btn_leaderboard_down", 2},
        {"btn_settings1", 1.75}, {"btn_settings1_down", 1.75}, {"btn_settings2", 1.75}, {"btn_settings2_down", 1.75},
        {"btn_store_norm", 1.75}, {"icon_currency", 1.75}, {"icon_currency_pound", 1.75},
    };
    auto it = enlarged.find(name);
    // A frame missing from the table takes the common scale, so btn_play_pack (144 x 56) comes out
    // at 216 x 84, while the listed logo (480 x 240) comes out at 960 x 480.
    return it == enlarged.end() ? sharperSheet.scale : it->second;
}

// Works in two passes because the sheet's size is known only after every frame has been rendered
// and measured. The vectors of pictures, sizes and packed rectangles all run parallel to the
// catalogue, so one index must mean the same frame in each.
BuiltSheet buildSheet(const Density& density) {
    const auto& frames = sheetFrames();
    std::vector<std::shared_ptr<platform::BitmapData>> pictures;
    std::vector<PackSize> sizes;
    for (const auto& f : frames) {
        pictures.push_back(paint::render(f.width, f.height, density.scale, f.draw));
        // The size is read back from the rendered picture, so the packer works with real pixels
        // and not with a second calculation of the scaled size.
        sizes.push_back({pictures.back()->width(), pictures.back()->height()});
    }
    SheetLayout layout = packShelves(sizes, sheetGutter, sheetMaxSide);

    BuiltSheet sheet;
    sheet.picture = std::make_shared<platform::BitmapData>(layout.width, layout.height, true);
    nlohmann::json index;
    // Starting from an explicit object keeps "frames" an object in the output even if nothing is
    // added to it.
    index["frames"] = nlohmann::json::object();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const PackRect& r = layout.rects[i];
        sheet.picture->copyPixels(*pictures[i], pictures[i]->rect(), {double(r.x), double(r.y)});
        auto& entry = index["frames"][frames[i].name + ".png"];
        entry["frame"] = {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
    }
    index["meta"] = {{"image", std::string("spritesheet_") + density.name + ".png"},
                     {"scale", density.name},
                     {"density", 1.0},
                     {"size", {{"w", layout.width}, {"h", layout.height}}}};
    sheet.index = index.dump(1);
    return sheet;
}

namespace {

// The name becomes part of a file path, so only lower-case letters, digits and underscores pass,
// in 1 to 64 characters; a dot, slash or space is refused.
bool plainFrameName(const std::string& s) {
    return !s.empty() && s.size() <= 64 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

}  // namespace

std::string buildSharperFrames(const std::function<void(const std::string&, const platform::BitmapData&)>& write) {
    const std::string folder = std::string("spritesheet_") + sharperSheet.name + "/";
    nlohmann::json index;
    index["frames"] = nlohmann::json::object();
    for (const auto& f : sheetFrames()) {
        if (!plainFrameName(f.name)) throw std::runtime_error("frame name \"" + f.name + "\" is not plain");
        const double scale = sharperFrameScale(f.name);
        auto picture = paint::render(f.width, f.height, scale, f.draw);
        const std::string file = folder + f.name + ".png";
        write(file, *picture);
        auto& entry = index["frames"][f.name + ".png"];
        entry = {{"file", file}, {"w", picture->width()}, {"h", picture->height()}};
        // Only a frame that departs from the common scale carries its own density: logo gets 2,
        // while a frame at 1.5 relies on the value in "meta".
        if (scale != sharperSheet.scale) entry["density"] = scale;
    }
    index["meta"] = {{"scale", sharperSheet.name}, {"density", sharperSheet.scale}};
    return index.dump(1);
}

// The sharper pictures go out one by one through the callback while their index is being built, so
// that index can be written only after the last of them.
void writeSheets(const Context& ctx) {
    // The sharper frames are files of their own, so the game decodes only those a screen shows.
    std::string index = buildSharperFrames([&](const std::string& file, const platform::BitmapData& picture) {
        auto png = platform::encodePng(picture);
        if (png.empty()) throw std::runtime_error("cannot encode " + file);
        writeFile(ctx, "embed/" + file, png);
    });
    writeText(ctx, std::string("embed/spritesheet_json_") + sharperSheet.name + ".json", index);
    for (const Density* density : {&densities[0], &densities[1], &densities[2]}) {
        const Density& d = *density;
        BuiltSheet sheet = buildSheet(d);
        auto png = platform::encodePng(*sheet.picture);
        if (png.empty()) throw std::runtime_error("cannot encode the sheet");
        writeFile(ctx, std::string("embed/spritesheet_") + d.name + ".png", png);
        writeText(ctx, std::string("embed/spritesheet_json_") + d.name + ".json", sheet.index);
    }
}

}  // namespace contentgen
