#pragma once
#include <functional>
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
// Density "4" again with more pixels, for phones wider than its 768-pixel screen, which show
// its frames up to asset scale times larger (1.40625 on a 1080 x 1920 phone). Frame sizes are
// multiples of 4, so every frame here is exactly its scale times its density "4" size.
inline constexpr Density sharperSheet = {"4_hd", 1.5};
// A frame's scale in the sharper sheet: 1.5, or more for a frame its owners enlarge; the index
// gives such a frame its own "density".
double sharperFrameScale(const std::string& name);

inline constexpr int sheetGutter = 2;
inline constexpr int sheetMaxSide = 4096;

struct BuiltSheet {
    std::shared_ptr<platform::BitmapData> picture;
    std::string index;  // {"frames": {"<name>.png": {"frame": {x, y, w, h}}}, "meta": ...}
};
// One of the plain densities' sheets.
BuiltSheet buildSheet(const Density& density);

// The sharper frames, each handed to write as "spritesheet_4_hd/<name>.png" with its picture;
// gives their index: {"frames": {"<name>.png": {"file", "w", "h", "density"?}}, "meta": {"density"}}.
std::string buildSharperFrames(const std::function<void(const std::string&, const platform::BitmapData&)>& write);

// Writes embed/spritesheet_<d>.png and embed/spritesheet_json_<d>.json for every density, and
// the sharper frames as embed/spritesheet_4_hd/<name>.png with embed/spritesheet_json_4_hd.json;
// each index's meta gives its density against density "4"'s own.
void writeSheets(const Context& ctx);

}  // namespace contentgen
