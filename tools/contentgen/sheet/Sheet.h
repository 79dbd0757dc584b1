#pragma once
#include <memory>
#include <string>
#include <vector>

#include "contentgen/Generator.h"
#include "platform/core/Bitmap.h"

namespace contentgen {

// The asset densities and their drawing scales (frames are designed for density "4").
struct Density {
    const char* name;
    double scale;
};
inline constexpr Density densities[] = {{"2", 0.25}, {"3", 0.5}, {"4", 1.0}};

inline constexpr int sheetGutter = 2;
inline constexpr int sheetMaxSide = 4096;

struct BuiltSheet {
    std::shared_ptr<platform::BitmapData> picture;
    std::string index;  // {"frames": {"<name>.png": {"frame": {x, y, w, h}}}, "meta": ...}
};
BuiltSheet buildSheet(const Density& density);

// Writes embed/spritesheet_<d>.png and embed/spritesheet_json_<d>.json for every density.
void writeSheets(const Context& ctx);

}  // namespace contentgen
