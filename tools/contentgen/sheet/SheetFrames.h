#pragma once
// The sprite sheet's frames as drawings. A frame is designed in density "4" pixels; the other
// densities draw the same picture at 1/2 and 1/4, so sizes are multiples of 4.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace contentgen {

struct FrameArt {
    std::string name;  // without ".png"
    int width = 0;
    int height = 0;
    // Stretched by nine-slice: the row and column through (w/2 - 1, h/2 - 1) must be uniform.
    bool nineSlice = false;
    std::function<void(cairo_t*)> draw;
};

// Every frame of the sheet, sorted by name.
const std::vector<FrameArt>& sheetFrames();

// Draws a frame of the catalogue as a vector drawing stretched into the rectangle, so the
// stand-alone pictures can show pieces of the game at any size.
void drawFrame(cairo_t* cr, const std::string& name, double x, double y, double w, double h);
// Draws a nine-slice frame stretched the way the game stretches it: corners and edges keep
// their shape (scaled to fit the box), the uniform centre row and column fill the rest.
void drawFrameSliced(cairo_t* cr, const std::string& name, double x, double y, double w, double h);
// The game's logo, fitted and centred in a w x h box.
void drawLogo(cairo_t* cr, double w, double h);

// The parts of the catalogue, one per family of frames.
namespace frames {
void addNavigation(std::vector<FrameArt>& out);
void addPanels(std::vector<FrameArt>& out);
void addPlay(std::vector<FrameArt>& out);
void addMenu(std::vector<FrameArt>& out);
void addMatch(std::vector<FrameArt>& out);
}  // namespace frames

}  // namespace contentgen
