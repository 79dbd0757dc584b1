#pragma once
// The stand-alone pictures: how-to-play slides, the support and copyright pictures, the splash
// pictures, each pack's card faces and menu banner, and the house advert.
#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "contentgen/Generator.h"

namespace contentgen {

// A picture designed in density "4" pixels and embedded in every density.
struct PictureArt {
    std::string name;
    int width = 0;
    int height = 0;
    std::function<void(cairo_t*)> draw;
};
const std::vector<PictureArt>& embeddedPictures();

// Density "4" serves every phone from 540 x 960 up. Phones wider than its 768-pixel screen
// show these pictures larger than drawn (a 1080-wide phone shows the slides and the about and
// support pictures 864 pixels wide, 1.44 times), so that density also gets them with this
// many times the pixels, as "<name>_4_hd.png", listed with the plain ones in
// embed/pictures_<density>.json for the game to pick from.
inline constexpr double hdPictureScale = 1.5;

// A splash picture, drawn once at its own size: "default" + ("_long") + ("_small" | "_large").
struct SplashArt {
    std::string name;
    int width = 0;
    int height = 0;
};
const std::vector<SplashArt>& splashPictures();
void drawSplash(cairo_t* cr, double w, double h);

struct PackArt {
    std::string id;
    std::string name;
};
// The packs in content/packs/packs.json, or the starter three when that file is absent.
std::vector<PackArt> packsForArt(const std::filesystem::path& content);

// Card faces share the placeholder frame's 3:4 shape.
// Cards and banners are stretched to their place, 0.8 and the whole of the screen's width: they
// are drawn at twice these sizes, so a 1080-wide phone never shows them larger than drawn.
inline constexpr int cardScale = 2;
inline constexpr int cardWidth = 480;
inline constexpr int cardHeight = 640;
inline constexpr int bannerWidth = 960;
inline constexpr int bannerHeight = 160;
inline constexpr int advertWidth = 800;
inline constexpr int advertHeight = 90;
// index picks a theme for a pack the look-up by keyword does not know.
void drawCardFront(cairo_t* cr, const PackArt& pack, int index);
void drawCardBack(cairo_t* cr, const PackArt& pack, int index);
void drawBanner(cairo_t* cr, const PackArt& pack, int index);
void drawAdvert(cairo_t* cr);

// Writes every picture above under the application folder.
void writePictures(const Context& ctx);

}  // namespace contentgen
