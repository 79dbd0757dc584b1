#include "contentgen/sheet/Sheet.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string_view>

#include "contentgen/sheet/SheetFrames.h"
#include "contentgen/sheet/SheetPacker.h"
#include "contentgen/sheet/SheetPaint.h"
#include "platform/image/ImageCodec.h"

namespace contentgen {

BuiltSheet buildSheet(const Density& density) {
    const auto& frames = sheetFrames();
    std::vector<std::shared_ptr<platform::BitmapData>> pictures;
    std::vector<PackSize> sizes;
    for (const auto& f : frames) {
        pictures.push_back(paint::render(f.width, f.height, density.scale, f.draw));
        sizes.push_back({pictures.back()->width(), pictures.back()->height()});
    }
    SheetLayout layout = packShelves(sizes, sheetGutter, sheetMaxSide);

    BuiltSheet sheet;
    sheet.picture = std::make_shared<platform::BitmapData>(layout.width, layout.height, true);
    nlohmann::json index;
    index["frames"] = nlohmann::json::object();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const PackRect& r = layout.rects[i];
        sheet.picture->copyPixels(*pictures[i], pictures[i]->rect(), {double(r.x), double(r.y)});
        index["frames"][frames[i].name + ".png"]["frame"] = {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
    }
    index["meta"] = {{"image", std::string("spritesheet_") + density.name + ".png"},
                     {"scale", density.name},
                     {"density", std::string_view(density.name) == sharperSheet.name ? sharperSheet.scale : 1.0},
                     {"size", {{"w", layout.width}, {"h", layout.height}}}};
    sheet.index = index.dump(1);
    return sheet;
}

void writeSheets(const Context& ctx) {
    for (const Density* density : {&densities[0], &densities[1], &densities[2], &sharperSheet}) {
        const Density& d = *density;
        BuiltSheet sheet = buildSheet(d);
        auto png = platform::encodePng(*sheet.picture);
        if (png.empty()) throw std::runtime_error("cannot encode the sheet");
        writeFile(ctx, std::string("embed/spritesheet_") + d.name + ".png", png);
        writeText(ctx, std::string("embed/spritesheet_json_") + d.name + ".json", sheet.index);
    }
}

}  // namespace contentgen
