// Each pack's card faces and menu banner, and the house advert. A pack's colours and emblem
// come from words in its id, so a new pack about animals looks like the animal pack; a pack
// no word matches takes the next unused theme in turn.
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "contentgen/pictures/Pictures.h"
#include "contentgen/pictures/PicturesScene.h"
#include "contentgen/sheet/SheetFrames.h"
#include "contentgen/sheet/SheetIcons.h"
#include "contentgen/sheet/SheetPaint.h"

namespace contentgen {

using namespace paint;
namespace pal = paint::palette;

namespace {

// emblemArt needs a case for each value, as its switch has no default and would draw nothing for a
// new one.
enum class Emblem { House, Paw, Cupcake, Globe, Note, Heart, Star, Flower, Coin };

// light colours the middle of a picture and dark its edges or foot; lettering and badge shades are
// derived from the two.
struct Theme {
    Emblem emblem;
    Colour light, dark;
    std::array<const char*, 4> words;  // id words that choose this theme
};

// Row order matters in three ways: the first row with a matching word wins, unmatched packs pick a
// row by number, and the advert shows the first three rows. Fill all four words in a new row,
// because an unset one is a null pointer that std::string::find cannot take.
constexpr std::array<Theme, 9> themes = {{
    {Emblem::House, rgb(0xff9a3c), rgb(0xb0204a), {"everyday", "house", "life", "daily"}},
    {Emblem::Paw, rgb(0x4cd964), rgb(0x0b5e4a), {"animal", "nature", "pet", "wild"}},
    {Emblem::Cupcake, rgb(0xff6fb5), rgb(0x8a0f5a), {"food", "fun", "kitchen", "sweet"}},
    {Emblem::Globe, rgb(0x3fb8ff), rgb(0x0b2f8e), {"world", "travel", "sky", "sea"}},
    {Emblem::Note, rgb(0xb77bff), rgb(0x3a0a8a), {"music", "song", "sound", "dance"}},
    {Emblem::Heart, rgb(0xff5a5a), rgb(0x8a0010), {"love", "heart", "body", "mind"}},
    {Emblem::Star, rgb(0xffd23f), rgb(0xa04a00), {"star", "famous", "show", "work"}},
    {Emblem::Flower, rgb(0xa8e063), rgb(0x2f6b1f), {"garden", "home", "flower", "plant"}},
    {Emblem::Coin, rgb(0x35c29a), rgb(0x0a4a3a), {"money", "cash", "rich", "gold"}},
}};

// Looks for each word anywhere in the id, case-sensitively and in table order, not in the order of
// the id. "pack_world_food" gets Cupcake, since that row stands before Globe, and "pet" would also
// match inside "competition". With no match the index wraps round the nine rows, so index 10 gives
// row 1, Paw. The fallback does not look at what other packs got.
const Theme& themeFor(const PackArt& pack, int index) {
    for (const auto& t : themes)
        for (const char* word : t.words)
            if (pack.id.find(word) != std::string::npos) return t;
    return themes[std::size_t(index) % themes.size()];
}

// Uses up the current path: cairo_fill clears it, so the next shape starts afresh.
void fill(cairo_t* cr, Colour c) {
    setColour(cr, c);
    cairo_fill(cr);
}

// Strokes first and fills second, so the fill covers the inner half of the line and only the outer
// half shows. A width of 4 leaves a border of about 2 outside the shape. The path has to be built
// before the call and is gone after it.
void outline(cairo_t* cr, Colour fillColour, double width) {
    setColour(cr, rgb(0x2a0f3a));
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    fill(cr, fillColour);
}

// The emblem's own art, in a circle of radius r.
void emblemArt(cairo_t* cr, Emblem e, double cx, double cy, double r) {
    // Line width and positions are all fractions of r, which lets one drawing serve every size:
    // the line is 0.7 at the advert's radius of 20 and about 4.6 on the card front, where r is 128
    // * 1.02.
    double lw = r * 0.035;
    switch (e) {
    case Emblem::House: {
        // The grass reaches beyond the circle of radius r. emblemBadge clips it round, while on
        // the advert's cards it stays a block 40 wide on a card 48 wide.
        cairo_rectangle(cr, cx - r, cy + r * 0.45, 2 * r, r);
        fill(cr, rgb(0x5cc85c));
        // Ten sun rays, 36 degrees apart, run from 0.24 r to 0.34 r, just clear of the disc of 0.2
        // r. The sun is painted before the house so that the roof covers the rays it meets.
        for (int i = 0; i < 10; ++i) {
            double a = i * pi / 5;
            icons::bar(cr, cx + r * 0.45 + r * 0.24 * std::cos(a), cy - r * 0.45 + r * 0.24 * std::sin(a),
                       cx + r * 0.45 + r * 0.34 * std::cos(a), cy - r * 0.45 + r * 0.34 * std::sin(a), r * 0.06);
            fill(cr, pal::gold);
        }
        circle(cr, cx + r * 0.45, cy - r * 0.45, r * 0.2);
        fill(cr, pal::gold);
        roundedRect(cr, cx - r * 0.5, cy - r * 0.05, r * 0.9, r * 0.62, r * 0.04);
        outline(cr, rgb(0xfff3dc), lw);
        // The roof's foot lies at cy, slightly below the top of the walls at cy - 0.05 r, so
        // drawing it after them hides their upper edge.
        cairo_move_to(cr, cx - r * 0.66, cy);
        cairo_line_to(cr, cx - r * 0.05, cy - r * 0.56);
        cairo_line_to(cr, cx + r * 0.56, cy);
        cairo_close_path(cr);
        outline(cr, pal::red, lw);
        roundedRect(cr, cx - r * 0.16, cy + r * 0.2, r * 0.24, r * 0.37, r * 0.05);
        outline(cr, pal::blue, lw);
        roundedRect(cr, cx - r * 0.42, cy + r * 0.1, r * 0.18, r * 0.18, r * 0.03);
        outline(cr, rgb(0x9fe0ff), lw);
        roundedRect(cr, cx + r * 0.16, cy + r * 0.1, r * 0.18, r * 0.18, r * 0.03);
        outline(cr, rgb(0x9fe0ff), lw);
        break;
    }
    case Emblem::Paw: {
        // The first entry spells out std::tuple, which gives the bare braces after it their type.
        // Each leaf is built upright round the origin and then turned; cairo_restore brings back
        // the old axes but keeps the path, so outline still has the turned leaf to draw.
        for (auto [dx, dy, turn] : {std::tuple{-0.62, 0.5, -0.9}, {0.62, 0.5, 0.9}, {0.0, 0.72, 0.0}}) {
            cairo_save(cr);
            cairo_translate(cr, cx + dx * r, cy + dy * r);
            cairo_rotate(cr, turn);
            cairo_move_to(cr, 0, -r * 0.32);
            cairo_curve_to(cr, r * 0.2, -r * 0.15, r * 0.2, r * 0.15, 0, r * 0.32);
            cairo_curve_to(cr, -r * 0.2, r * 0.15, -r * 0.2, -r * 0.15, 0, -r * 0.32);
            cairo_close_path(cr);
            cairo_restore(cr);
            outline(cr, rgb(0x2e9e4a), lw);
        }
        // One round pad under four toes on an arc: a paw, not a face.
        cairo_move_to(cr, cx, cy - r * 0.02);
        cairo_curve_to(cr, cx + r * 0.3, cy - r * 0.02, cx + r * 0.46, cy + r * 0.3, cx + r * 0.36, cy + r * 0.42);
        cairo_curve_to(cr, cx + r * 0.26, cy + r * 0.54, cx + r * 0.1, cy + r * 0.44, cx, cy + r * 0.44);
        cairo_curve_to(cr, cx - r * 0.1, cy + r * 0.44, cx - r * 0.26, cy + r * 0.54, cx - r * 0.36, cy + r * 0.42);
        cairo_curve_to(cr, cx - r * 0.46, cy + r * 0.3, cx - r * 0.3, cy - r * 0.02, cx, cy - r * 0.02);
        cairo_close_path(cr);
        outline(cr, rgb(0x6a3a1a), lw);
        // The tilt follows the sideways offset, so the outer toes lean outwards by about 0.26
        // radians and the inner ones by about 0.1.
        for (auto [dx, dy] : {std::pair{-0.44, -0.16}, {-0.16, -0.38}, {0.16, -0.38}, {0.44, -0.16}}) {
            ellipse(cr, cx + dx * r, cy + dy * r, r * 0.13, r * 0.17, dx * 0.6);
            outline(cr, rgb(0x6a3a1a), lw);
        }
        break;
    }
    case Emblem::Cupcake: {
        cairo_move_to(cr, cx - r * 0.45, cy + r * 0.05);
        cairo_line_to(cr, cx + r * 0.45, cy + r * 0.05);
        cairo_line_to(cr, cx + r * 0.32, cy + r * 0.62);
        cairo_line_to(cr, cx - r * 0.32, cy + r * 0.62);
        cairo_close_path(cr);
        outline(cr, rgb(0x3fb8ff), lw);
        // Stripes stand 0.16 r apart at the top and 0.12 r at the foot, so they lean with the
        // tapering sides and stay inside the cup.
        for (int i = -2; i <= 2; ++i) {
            icons::bar(cr, cx + i * r * 0.16, cy + r * 0.1, cx + i * r * 0.12, cy + r * 0.58, r * 0.04);
            fill(cr, rgb(0xffffff, 0.6));
        }
        // Layers of icing go from the widest at the bottom to the narrowest at the top, each lying
        // over the one before.
        for (auto [dy, rx] : {std::pair{0.0, 0.52}, {-0.2, 0.42}, {-0.38, 0.28}}) {
            ellipse(cr, cx, cy + dy * r, rx * r, r * 0.16);
            outline(cr, rgb(0xffe0f0), lw);
        }
        // The stem starts inside the cherry's circle and is drawn first, so the cherry hides its
        // lower end.
        cairo_move_to(cr, cx, cy - r * 0.55);
        cairo_curve_to(cr, cx + r * 0.05, cy - r * 0.7, cx + r * 0.12, cy - r * 0.75, cx + r * 0.2, cy - r * 0.8);
        cairo_set_line_width(cr, r * 0.04);
        setColour(cr, rgb(0x2e7a2e));
        cairo_stroke(cr);
        circle(cr, cx, cy - r * 0.52, r * 0.13);
        outline(cr, pal::red, lw);
        static constexpr Colour sprinkle[] = {pal::gold, pal::blue, pal::green, pal::magenta};
        // Sprinkles are placed by formula rather than by chance, so the picture is the same on
        // each run. i % 3 cycles their sideways reach through 0.16 r, 0.24 r and 0.32 r, which
        // keeps them on the icing.
        for (int i = 0; i < 8; ++i) {
            double a = i * 0.9, sx = cx + std::cos(a) * r * 0.32 * (0.5 + (i % 3) * 0.25), sy = cy - r * 0.12 + std::sin(a) * r * 0.1;
            icons::bar(cr, sx, sy, sx + r * 0.06 * std::cos(a * 2), sy + r * 0.06 * std::sin(a * 2), r * 0.035);
            fill(cr, sprinkle[i % 4]);
        }
        break;
    }
    case Emblem::Globe: {
        circle(cr, cx, cy, r * 0.7);
        outline(cr, rgb(0x1e7bff), lw);
        // The clip begins only after the sea is outlined, so the globe's border keeps its full
        // width while land and grid lines are cut at the edge.
        cairo_save(cr);
        circle(cr, cx, cy, r * 0.7);
        cairo_clip(cr);
        for (auto [dx, dy, rx, ry] : {std::tuple{-0.3, -0.25, 0.28, 0.2}, {0.25, 0.05, 0.22, 0.32}, {-0.2, 0.35, 0.2, 0.12}}) {
            ellipse(cr, cx + dx * r, cy + dy * r, rx * r, ry * r, dx);
            fill(cr, rgb(0x4cd964));
        }
        for (double k : {0.35, 0.7}) {
            ellipse(cr, cx, cy, r * 0.7 * k, r * 0.7);
            cairo_set_line_width(cr, lw * 0.8);
            setColour(cr, rgb(0xffffff, 0.5));
            cairo_stroke(cr);
        }
        // The equator reuses the line width and colour left by the last meridian. It is drawn from
        // -r to r and the clip shortens it to the globe's 0.7 r.
        cairo_move_to(cr, cx - r, cy);
        cairo_line_to(cr, cx + r, cy);
        cairo_stroke(cr);
        cairo_restore(cr);
        break;
    }
    case Emblem::Note:
        iconFill(cr, [&](cairo_t* c) { icons::musicNote(c, cx, cy, r * 0.62); }, pal::gold, r * 0.04, r * 0.05, 0.5);
        break;
    case Emblem::Heart: {
        // Two mirrored curves run from the tip at cy + 0.6 r to the notch at cy - 0.25 r and back.
        auto heart = [&](cairo_t* c) {
            cairo_move_to(c, cx, cy + r * 0.6);
            cairo_curve_to(c, cx - r * 0.9, cy, cx - r * 0.5, cy - r * 0.7, cx, cy - r * 0.25);
            cairo_curve_to(c, cx + r * 0.5, cy - r * 0.7, cx + r * 0.9, cy, cx, cy + r * 0.6);
            cairo_close_path(c);
        };
        iconFill(cr, heart, pal::red, r * 0.04, r * 0.05, 0.5);
        ellipse(cr, cx - r * 0.3, cy - r * 0.25, r * 0.12, r * 0.07, -0.6);
        fill(cr, rgb(0xffffff, 0.6));
        break;
    }
    case Emblem::Star:
        iconFill(cr, [&](cairo_t* c) { star(c, cx, cy + r * 0.04, r * 0.66, r * 0.3, 5); }, pal::gold, r * 0.04,
                 r * 0.05, 0.5);
        break;
    case Emblem::Flower: {
        icons::bar(cr, cx, cy + r * 0.1, cx, cy + r * 0.8, r * 0.08);
        fill(cr, rgb(0x2e9e4a));
        ellipse(cr, cx + r * 0.2, cy + r * 0.55, r * 0.2, r * 0.09, -0.5);
        outline(cr, rgb(0x4cd964), lw);
        // Petals sit 60 degrees apart, each turned by its own angle so that its long axis points
        // outwards. They cover the top of the stem, and the centre drawn last covers their inner
        // ends.
        for (int i = 0; i < 6; ++i) {
            double a = i * pi / 3;
            ellipse(cr, cx + std::cos(a) * r * 0.3, cy - r * 0.15 + std::sin(a) * r * 0.3, r * 0.2, r * 0.13, a);
            outline(cr, rgb(0xff7eb6), lw);
        }
        circle(cr, cx, cy - r * 0.15, r * 0.17);
        outline(cr, pal::gold, lw);
        break;
    }
    case Emblem::Coin:
        // The stack is painted from the lowest coin upwards, with the large face over both edges.
        for (double dy : {0.3, 0.15}) {
            ellipse(cr, cx, cy + dy * r, r * 0.62, r * 0.2);
            outline(cr, rgb(0xe0a800), lw);
        }
        circle(cr, cx, cy - r * 0.08, r * 0.6);
        outline(cr, pal::gold, lw);
        circle(cr, cx, cy - r * 0.08, r * 0.46);
        cairo_set_line_width(cr, lw * 1.5);
        setColour(cr, rgb(0xb07800));
        cairo_stroke(cr);
        iconFill(cr, [&](cairo_t* c) { star(c, cx, cy - r * 0.06, r * 0.3, r * 0.13, 5); }, rgb(0xfff3b0), r * 0.03,
                 r * 0.03, 0.4);
        break;
    }
}

// A round badge: gold ring, the theme's sky, the emblem.
void emblemBadge(cairo_t* cr, const Theme& t, double cx, double cy, double r) {
    // Works from back to front: glow, shadow, gold-rimmed disc, then the sky and emblem inside a
    // clip, and the glint on top.
    glow(cr, [&](cairo_t* c) { circle(c, cx, cy, r); }, r * 0.25, rgb(0xffffff, 0.5));
    softShadow(cr, [&](cairo_t* c) { circle(c, cx, cy, r); }, 0, r * 0.05, r * 0.08, rgb(0x000000, 0.5));
    glossyCircle(cr, cx, cy, r, {.body = t.light, .rim = pal::gold, .rimWidth = r * 0.1, .shine = 0});
    cairo_save(cr);
    // The rim is 0.1 r wide and the clip stops at 0.9 r, so the sky leaves the outer tenth alone.
    // The art is drawn slightly larger than the badge, at 1.02 r, so that ground and grass run
    // right up to the clip.
    circle(cr, cx, cy, r * 0.9);
    cairo_clip(cr);
    setRadial(cr, cx, cy - r * 0.3, 0, r, {{0, lighter(t.light, 0.55)}, {1, t.light}});
    cairo_paint(cr);
    emblemArt(cr, t.emblem, cx, cy + r * 0.04, r * 1.02);
    cairo_restore(cr);
    // A glint along the top of the rim, clear of the art.
    icons::arcBand(cr, cx, cy, r * 0.84, r * 0.06, pi * 1.15, pi * 1.6);
    setColour(cr, rgb(0xffffff, 0.6));
    cairo_fill(cr);
}

// Each ray is as wide as the gap after it: with count 18, both are 10 degrees. The wedges are
// gathered into one path and filled once, fading from alpha at the centre to a fifth of it at
// reach.
void raysFrom(cairo_t* cr, double cx, double cy, double reach, int count, double alpha) {
    for (int i = 0; i < count; ++i) {
        double a0 = i * 2 * pi / count;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, reach, a0, a0 + pi / count);
        cairo_close_path(cr);
    }
    setRadial(cr, cx, cy, 0, reach, {{0, rgb(0xffffff, alpha)}, {1, rgb(0xffffff, alpha * 0.2)}});
    cairo_fill(cr);
}

// An 8-wide line centred 4 inside the edge covers exactly the outer 8 units, and its radius of 36
// plus those 4 matches the card's corner radius of 40. Change the inset, width and radius
// together. It is drawn last, over the finished face.
void cardRim(cairo_t* cr) {
    roundedRect(cr, 4, 4, cardWidth - 8, cardHeight - 8, 36);
    cairo_set_line_width(cr, 8);
    setColour(cr, pal::gold);
    cairo_stroke(cr);
    roundedRect(cr, 14, 14, cardWidth - 28, cardHeight - 28, 27);
    cairo_set_line_width(cr, 2);
    setColour(cr, rgb(0xffffff, 0.45));
    cairo_stroke(cr);
}

// Outline, shadow and spacing grow with the size, so names look alike on cards and banners: size
// 76 gets an outline of 5.32, size 56 one of 3.92.
TextStyle nameStyle(const Theme& t, double size) {
    return {.font = Font::Impact, .size = size, .fill = pal::white, .fill2 = lighter(t.light, 0.6), .gradient = true,
            .outline = darker(t.dark, 0.45), .outlineWidth = size * 0.07, .shadow = rgb(0x000000, 0.45),
            .shadowDy = size * 0.06, .letterSpacing = size * 0.03};
}

// Changes a to z only. Other bytes pass through untouched, which keeps UTF-8 text whole but leaves
// accented letters as they were: "Café" becomes "CAFé".
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

}  // namespace

// Paints the background, rays and label ground inside a rounded clip, then drops the clip for the
// badge, name and rim. The coordinates are in 480 x 640 units, so the badge centre falls at 240,
// 256; writePictures applies the scale.
void drawCardFront(cairo_t* cr, const PackArt& pack, int index) {
    const Theme& t = themeFor(pack, index);
    const double w = cardWidth, h = cardHeight, ex = w / 2, ey = h * 0.4;
    cairo_save(cr);
    roundedRect(cr, 0, 0, w, h, 40);
    cairo_clip(cr);
    setRadial(cr, ex, ey, 0, h * 0.8, {{0, lighter(t.light, 0.2)}, {0.45, t.light}, {1, t.dark}});
    cairo_paint(cr);
    raysFrom(cr, ex, ey, h, 18, 0.16);
    // Plain, darker ground for the label and the ribbons.
    cairo_rectangle(cr, 0, h * 0.56, w, h * 0.44);
    // The darkening starts fully transparent at y 358.4, so no edge shows across the rays, and
    // reaches its strongest at y 512. The name, at y 419.2, is drawn over it afterwards.
    setGradient(cr, 0, h * 0.56, 0, h * 0.8,
                {{0, withAlpha(t.dark, 0)}, {0.6, withAlpha(t.dark, 0.75)}, {1, withAlpha(darker(t.dark, 0.3), 0.95)}});
    cairo_fill(cr);
    cairo_restore(cr);
    emblemBadge(cr, t, ex, ey, 128);
    drawTextFitted(cr, upper(pack.name), nameStyle(t, 76), w / 2, h * 0.655, w * 0.84, 72);
    cardRim(cr);
}

void drawCardBack(cairo_t* cr, const PackArt& pack, int index) {
    const Theme& t = themeFor(pack, index);
    const double w = cardWidth, h = cardHeight;
    cairo_save(cr);
    roundedRect(cr, 0, 0, w, h, 40);
    cairo_clip(cr);
    setGradient(cr, 0, 0, 0, h, {{0, t.dark}, {1, darker(t.dark, 0.45)}});
    cairo_paint(cr);
    // A stripe leans right by the card's full height, so the first one starts at x = -640 to reach
    // the top left corner; starting at 0 would leave a bare triangle. Stripes are 14 wide and
    // repeat every 36.
    for (double x = -h; x < w; x += 36) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 14, h);
        cairo_line_to(cr, x + 14 + h, 0);
        cairo_line_to(cr, x + h, 0);
        cairo_close_path(cr);
    }
    setColour(cr, rgb(0xffffff, 0.05));
    cairo_fill(cr);
    raysFrom(cr, w / 2, h * 0.14, h * 0.3, 14, 0.12);
    cairo_restore(cr);
    // Badge, name and panel are stacked without touching: the badge ends at y 147.6, the name's
    // box runs from 155.4 to 209.4 and the panel from 217.6 to 454.4. Enlarging one means moving
    // the others.
    emblemBadge(cr, t, w / 2, h * 0.14, 58);
    drawTextFitted(cr, upper(pack.name), nameStyle(t, 56), w / 2, h * 0.285, w * 0.82, 54);
    // The description goes on this panel; below it stays plain for the button.
    roundedRect(cr, w * 0.07, h * 0.34, w * 0.86, h * 0.37, 26);
    setColour(cr, rgb(0x000000, 0.32));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, withAlpha(lighter(t.light, 0.3), 0.6));
    cairo_stroke(cr);
    cardRim(cr);
}

// Fills the whole 960 x 160 rectangle, with no rounded clip. The rays come before the side
// shading, which then dims them towards both ends.
void drawBanner(cairo_t* cr, const PackArt& pack, int index) {
    const Theme& t = themeFor(pack, index);
    const double w = bannerWidth, h = bannerHeight;
    setGradient(cr, 0, 0, 0, h, {{0, t.light}, {1, t.dark}});
    cairo_paint(cr);
    raysFrom(cr, w / 2, h / 2, w * 0.6, 28, 0.14);
    setGradient(cr, 0, 0, w, 0,
                {{0, withAlpha(t.dark, 0.8)}, {0.25, withAlpha(t.dark, 0)}, {0.75, withAlpha(t.dark, 0)},
                 {1, withAlpha(t.dark, 0.8)}});
    cairo_paint(cr);
    for (double y : {0.0, h - 8}) {
        cairo_rectangle(cr, 0, y, w, 8);
        setGradient(cr, 0, y, 0, y + 8, {{0, pal::paleGold}, {1, pal::deepGold}});
        cairo_fill(cr);
    }
    // Twenty-four bulbs from x 24 to 936 stand about 39.7 apart, just inside the gold edges.
    scene::bulbRow(cr, 24, w - 24, 20, 24, 5);
    scene::bulbRow(cr, 24, w - 24, h - 20, 24, 5);
    // With a radius of 54 round y 80, the badges reach from y 26 to 134 and fit between the bulbs,
    // which end at 25 and begin again at 135. The left badge ends at x 150, and the name's box
    // starts at 168.
    emblemBadge(cr, t, 96, h / 2, 54);
    emblemBadge(cr, t, w - 96, h / 2, 54);
    // The game menu lays its back button over the left end and the balance pill and settings
    // button over the right half, so the name is lettered between them.
    drawTextFitted(cr, upper(pack.name), nameStyle(t, 84), w * 0.31, h / 2, w * 0.27, 84);
}

void drawAdvert(cairo_t* cr) {
    const double w = advertWidth, h = advertHeight;
    // The fixed seed 21 puts the backdrop's light spots in the same places on each run.
    scene::studio(cr, w, h, w * 0.55, h / 2, 21);
    for (double y : {0.0, h - 4}) {
        cairo_rectangle(cr, 0, y, w, 4);
        setColour(cr, pal::gold);
        cairo_fill(cr);
    }
    cairo_save(cr);
    // Five units down, the 80-high logo fits between the gold lines, which take up the top and
    // bottom 4 of the 90.
    cairo_translate(cr, 8, 5);
    drawLogo(cr, 160, 80);
    cairo_restore(cr);
    drawTextFitted(cr, "NEW PACKS EVERY MONTH!",
                   {.font = Font::Impact, .size = 52, .fill = rgb(0xfff6c0), .fill2 = rgb(0xffb000), .gradient = true,
                    .outline = rgb(0x3a0a10), .outlineWidth = 3, .shadow = rgb(0x000000, 0.5), .shadowDy = 3,
                    .letterSpacing = 2},
                   430, 38, 420, 48);
    drawTextFitted(cr, "Picture Sayings: fresh sayings to solve", {.font = Font::Futura, .size = 20, .fill = pal::white},
                   430, 71, 420, 20);
    // A fan of little pack cards.
    for (int i = 0; i < 3; ++i) {
        // The cards show the first three theme rows, House, Paw and Cupcake, whatever packs exist.
        const Theme& t = themes[std::size_t(i)];
        cairo_save(cr);
        // Each card turns about a point 6 below its own foot, by -0.28, 0 or 0.28 radians, with
        // the pivots 26 apart, and that makes the fan. The left card's corner comes to about x
        // 654, clear of the text boxes that end at 640.
        cairo_translate(cr, 722 + (i - 1) * 26, 84);
        cairo_rotate(cr, (i - 1) * 0.28);
        softShadow(cr, [](cairo_t* c) { roundedRect(c, -24, -70, 48, 64, 6); }, 0, 2, 3, rgb(0x000000, 0.5));
        roundedRect(cr, -24, -70, 48, 64, 6);
        setGradient(cr, 0, -70, 0, -6, {{0, t.light}, {1, t.dark}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        setColour(cr, pal::gold);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, 0, -42);
        emblemArt(cr, t.emblem, 0, 0, 20);
        cairo_restore(cr);
        cairo_restore(cr);
    }
}

// An absent file gives the starter three, but a file that is there and malformed is an error
// rather than a reason to fall back. An empty "packs" array gives an empty list, and then no pack
// pictures are drawn.
std::vector<PackArt> packsForArt(const std::filesystem::path& content) {
    auto file = content / "packs" / "packs.json";
    if (!std::filesystem::exists(file))
        return {{"pack_everyday", "Everyday Sayings"}, {"pack_animals_nature", "Animals & Nature"},
                {"pack_food_fun", "Food & Fun"}};
    std::ifstream in(file, std::ios::binary);
    // The last argument makes the parser return a discarded value instead of throwing, so broken
    // JSON ends in the same error, with the file's path, as a wrong layout.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("packs") || !doc["packs"].is_array())
        throw std::runtime_error(file.string() + ": expected {\"packs\": [...]}");
    std::vector<PackArt> packs;
    for (const auto& p : doc["packs"]) {
        std::string id = p.value("id", "");
        // The id becomes part of file and folder names in writePictures, so path separators, ":",
        // "|" and ".." are refused, as is an id that is missing or empty.
        if (id.empty() || id.find_first_of("/\\:|") != std::string::npos || id.find("..") != std::string::npos)
            throw std::runtime_error(file.string() + ": bad pack id \"" + id + "\"");
        // Without a "name" the id itself is lettered on the art.
        packs.push_back({id, p.value("name", id)});
    }
    return packs;
}

}  // namespace contentgen
