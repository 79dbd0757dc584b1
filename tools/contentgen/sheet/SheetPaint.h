#pragma once
// The drawing kit shared by the sprite sheet and the stand-alone pictures: one palette, one way
// of making glossy shapes, soft shadows and lettering, so every picture speaks the same language.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Bitmap.h"

namespace contentgen::paint {

inline constexpr double pi = std::numbers::pi;

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Colour rgb(std::uint32_t hex, double alpha = 1) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}
Colour mix(Colour a, Colour b, double t);
Colour lighter(Colour c, double t);  // towards white
Colour darker(Colour c, double t);   // towards black
Colour withAlpha(Colour c, double a);
Colour greyed(Colour c, double t);  // towards its own grey

// The game-show palette.
namespace palette {
inline constexpr Colour night = rgb(0x1a0533);
inline constexpr Colour deepPurple = rgb(0x2d0a5c);
inline constexpr Colour purple = rgb(0x6a1fc2);
inline constexpr Colour violet = rgb(0x9b4dff);
inline constexpr Colour lilac = rgb(0xc9a2ff);
inline constexpr Colour magenta = rgb(0xe3178c);
inline constexpr Colour pink = rgb(0xff5cc0);
inline constexpr Colour gold = rgb(0xffc61a);
inline constexpr Colour paleGold = rgb(0xfff0a0);
inline constexpr Colour deepGold = rgb(0xb86e00);
inline constexpr Colour blue = rgb(0x1e7bff);
inline constexpr Colour electric = rgb(0x18b8ff);
inline constexpr Colour deepBlue = rgb(0x0b2f9e);
inline constexpr Colour lightBlue = rgb(0x52d8ff);
inline constexpr Colour red = rgb(0xf0202a);
inline constexpr Colour deepRed = rgb(0x8c0010);
inline constexpr Colour yellow = rgb(0xffe03a);
inline constexpr Colour green = rgb(0x2ccf55);
inline constexpr Colour navy = rgb(0x172159);
inline constexpr Colour white = rgb(0xffffff);
inline constexpr Colour ink = rgb(0x1b1030);
inline constexpr Colour silver = rgb(0xd9dde6);
}  // namespace palette

using PathFn = std::function<void(cairo_t*)>;

void setColour(cairo_t* cr, Colour c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Corners clockwise from top-left.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double tl, double tr, double br, double bl);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double turn = 0);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);

// A linear gradient along (x0,y0)-(x1,y1) from offset/colour stops, set as the source.
void setGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                 std::initializer_list<std::pair<double, Colour>> stops);
void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
               std::initializer_list<std::pair<double, Colour>> stops);

// A blurred copy of the shape, drawn under whatever comes next. Blur and offsets in user units.
void softShadow(cairo_t* cr, const PathFn& shape, double dx, double dy, double blur, Colour c);
// A blurred halo around the shape (a shadow without offset, spread outwards).
void glow(cairo_t* cr, const PathFn& shape, double blur, Colour c, int passes = 1);

// Glossy panels and buttons. The body's vertical shading keeps a flat band from 0.34 to 0.66
// of the height and its highlight stays above it, so stretched nine-slice centres stay clean.
struct Gloss {
    Colour body;
    Colour rim;
    double rimWidth = 4;
    double radius = 16;
    double shine = 0.55;     // highlight strength
    double shineEnd = 0.12;  // how much of it is left at its lower edge: 0 fades it out
    bool pressed = false;
};
void glossyRect(cairo_t* cr, double x, double y, double w, double h, const Gloss& g);
void glossyCircle(cairo_t* cr, double cx, double cy, double r, const Gloss& g);

// Fills a path (made by shape) with the colour over a soft dark shadow: bold icon glyphs.
void iconFill(cairo_t* cr, const PathFn& shape, Colour fill, double shadowDy = 3, double shadowBlur = 3,
              double shadowAlpha = 0.45);

// Lettering through pango with the game's two fonts.
enum class Font { Futura, Impact };
struct TextStyle {
    Font font = Font::Impact;
    double size = 32;  // pixels in user units
    Colour fill = palette::white;
    Colour fill2 = palette::white;  // bottom of a vertical gradient, used when gradient is set
    bool gradient = false;
    Colour outline = palette::ink;
    double outlineWidth = 0;
    Colour shadow = rgb(0x000000, 0.5);
    double shadowDy = 0;
    double letterSpacing = 0;
    double bold = 0;  // extra weight: the glyphs are stroked with their own fill this wide
};
struct TextBox {
    double width = 0, height = 0;  // ink extents
};
TextBox measureText(const std::string& text, const TextStyle& style);
// The largest size (at most style.size) whose ink fits the box.
double fitSize(const std::string& text, TextStyle style, double maxW, double maxH);
// Draws the text with its ink box centred on (cx, cy).
void drawText(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy);
// Fits the text into the box around (cx, cy), then draws it.
void drawTextFitted(cairo_t* cr, const std::string& text, TextStyle style, double cx, double cy, double maxW,
                    double maxH);

// Renders a drawing made in design units into a picture of (w x h) * scale pixels: transparent,
// or opaque (starting black, saved without alpha).
std::shared_ptr<platform::BitmapData> render(int w, int h, double scale, const std::function<void(cairo_t*)>& draw,
                                             bool opaque = false);

}  // namespace contentgen::paint
