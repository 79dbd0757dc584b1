#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Geometry.h"

namespace platform {
class Bitmap;
class BitmapData;
class Sprite;
}  // namespace platform

// The built-in pictures: one sprite sheet (pixels plus a JSON index of named frame rectangles)
// and a few stand-alone pictures, in the one asset density chosen at init from the screen. Every
// picture handed out is a copy of its own, freed the first time it leaves the display.
// A name the assets lack is the caller's fault: it is reported to the uncaught-error hook and
// an empty picture stands in, so the screen still builds.
class Embed {
public:
    static constexpr const char* TOP_L = "top_left";
    static constexpr const char* TOP_C = "top_center";
    static constexpr const char* TOP_R = "top_right";
    static constexpr const char* BTM_L = "btm_left";
    static constexpr const char* BTM_C = "btm_center";
    static constexpr const char* BTM_R = "btm_right";
    static constexpr const char* CENTER = "center";

    // A frame's rectangle in the sheet, and how many of its pixels stand for one of the density's
    // own sheet (1 there; more in a sharper sheet). A sharper sheet's frame is a file of its own:
    // its picture, decoded at first use, and rect is the whole of it.
    struct SheetFrame {
        platform::Rectangle rect;
        double density = 1;
        std::string file;
        std::shared_ptr<platform::BitmapData> pixels;
    };
    using SheetIndex = std::map<std::string, SheetFrame, std::less<>>;
    // One density's sheet and index as read from the application folder's embed/.
    struct Sheet {
        std::string factor;  // empty: nothing read
        bool sharper = false;  // read for a phone above asset scale 1
        std::filesystem::path folder;
        SheetIndex frames;
        std::shared_ptr<platform::BitmapData> pixels;
    };
    // Reads the sheet of the density a stage of that size takes, ahead of init (the decode is
    // slow work at the start), changing nothing here. A sharper sheet's frames are only read as
    // bytes, decoded when first asked for.
    static Sheet readSheet(int stageWidth, int stageHeight);

    // Chooses the density and asset scale from Size (init it first), reads that density's
    // index and sheet and its pictures' index from the application folder's embed/ (the sheet
    // unless ahead holds it), and registers the two fonts. A phone larger than the density's own
    // screen (asset scale above 1) takes the density's sharper sheet (spritesheet_<density>_hd,
    // drawn at the density its index's meta gives) when there is one. An index that does not read
    // is reported and the plain assets serve.
    static void init(Sheet ahead);
    static void init();

    // A new copy of a sheet frame, pixel snapping always on, shown at its size in the density's
    // own sheet times asset_scale: from a sharper sheet, scaled by asset_scale / its density.
    static std::shared_ptr<platform::Bitmap> getAssetAsBitmap(std::string_view asset_name, bool smooth = true);
    // Such a bitmap in a sprite whose origin is the anchor point.
    static std::shared_ptr<platform::Sprite> getAssetAsSprite(std::string_view asset_name,
                                                              std::string_view ref_point = TOP_L);
    // The frame as a nine-slice panel of size_rect's size at size_rect's position; grid_rect is
    // the centre slice in the frame's pixels (default: Bitmap9Grid::defaultGrid). The corners
    // show at their sheet size divided by the stage scale (by 1 below a stage scale of 1).
    static std::shared_ptr<platform::Sprite> getAssetAsSprite9Grid(
        std::string_view asset_name, const platform::Rectangle& size_rect,
        std::optional<platform::Rectangle> grid_rect = std::nullopt);
    // Gives such a panel a new size and position; its corners keep their size. Anything else
    // is left alone.
    static void setSprite9GridRect(platform::Sprite& panel, const platform::Rectangle& size_rect);
    // The stand-alone picture <asset_name>_<density>, smoothed, in a sprite whose origin is the
    // anchor point, placed at (the_x, the_y). It shows at the density's own size: its pixel
    // size, or the size embed/pictures_<density>.json gives it when that index lists sources
    // with more pixels; of those the fewest that cover the asset scale are decoded.
    static std::shared_ptr<platform::Sprite> getEmbedAsSprite(std::string_view asset_name,
                                                              std::string_view ref_point = TOP_L, int the_x = 0,
                                                              int the_y = 0);

    // "2", "3" or "4"; empty before init.
    static const std::string& asset_factor();
    static double asset_scale();

    // Where the anchor puts a picture of the shown size w x h inside its sprite.
    static platform::Point anchorOffset(std::string_view ref_point, double w, double h);
};
