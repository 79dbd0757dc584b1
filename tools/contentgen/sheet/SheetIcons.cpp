/*
 * Builds the sheet's glyphs as cairo paths, placed by a centre and a half-size r. Most of the
 * glyph functions only append closed shapes to the current path and leave colour and filling to
 * the caller, so one glyph can be filled, shaded or stroked in different ways. The coin, the gold
 * trophy and the off slash instead paint themselves in several layers, and a caller must not have
 * an unfinished path pending when it calls them. Glyphs are put together from overlapping pieces
 * that a single fill merges, which works only while the pieces wind in the same direction.
 */
#include "contentgen/sheet/SheetIcons.h"

#include <cmath>

namespace contentgen::icons {

using namespace paint;

namespace {

// Holes are drawn against the outline's direction so the default winding rule cuts them out.
void holeCircle(cairo_t* cr, double cx, double cy, double r) {
    // Without a new sub-path cairo would draw a line from the current point to the start of the
    // circle.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r, 2 * pi, 0);
    cairo_close_path(cr);
}

// Goes down the left side first, which is anticlockwise on screen and the reverse of rect.
void holeRect(cairo_t* cr, double x, double y, double w, double h) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + h);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x + w, y);
    cairo_close_path(cr);
}

// Runs along the top first and so clockwise on screen, like the arcs in bar and arcBand.
// Overlapping pieces of a glyph need this common direction, or they would cancel where they cross.
void rect(cairo_t* cr, double x, double y, double w, double h) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
}

// Unit shapes are written in [-1, 1]; this maps them into the icon's square.
struct Unit {
    // X and Y convert positions only; lengths must be multiplied by r by the caller. With cx 48
    // and r 20, X(-0.5) is 38. Y grows downwards, so negative values lie above the centre.
    cairo_t* cr;
    double cx, cy, r;
    double X(double u) const { return cx + u * r; }
    double Y(double v) const { return cy + v * r; }
    void move(double u, double v) const { cairo_move_to(cr, X(u), Y(v)); }
    void line(double u, double v) const { cairo_line_to(cr, X(u), Y(v)); }
    // Joins the points in the order given and closes the shape. List them clockwise on screen when
    // the polygon overlaps other pieces.
    void poly(std::initializer_list<std::pair<double, double>> pts) const {
        bool first = true;
        for (auto [u, v] : pts) {
            if (first) move(u, v);
            else line(u, v);
            first = false;
        }
        cairo_close_path(cr);
    }
};

}  // namespace

// Makes a capsule from two half circles; cairo_arc itself adds the straight sides between them.
// The caps reach half the width past the end points, so a bar from x 0 to 10 with width 4 covers
// -2 to 12. If both points coincide, atan2 gives 0 and the result is a full circle.
void bar(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    double a = std::atan2(y1 - y0, x1 - x0);
    double h = width / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1, y1, h, a - pi / 2, a + pi / 2);
    cairo_arc(cr, x0, y0, h, a + pi / 2, a + 3 * pi / 2);
    cairo_close_path(cr);
}

// Follows the outer arc forwards and the inner arc back, so the band has flat ends. The radius
// marks the middle of the band and must exceed half the width; a0 should be the smaller angle.
void arcBand(cairo_t* cr, double cx, double cy, double r, double width, double a0, double a1) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r + width / 2, a0, a1);
    cairo_arc_negative(cr, cx, cy, r - width / 2, a1, a0);
    cairo_close_path(cr);
}

void gear(cairo_t* cr, double cx, double cy, double r) {
    const int teeth = 8;
    double outer = r * 0.95, root = r * 0.72;
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth; ++i) {
        double a = i * 2 * pi / teeth;
        double step = 2 * pi / teeth;
        // A tooth takes up 45 degrees. The arc covers the root before it, and the line that
        // cairo_arc adds from the previous tooth closes the other half of the gap. The flank then
        // rises from 0.24 to 0.15 of a step, so the tooth is narrower at its tip.
        cairo_arc(cr, cx, cy, root, a - step / 2, a - step * 0.24);
        cairo_line_to(cr, cx + outer * std::cos(a - step * 0.15), cy + outer * std::sin(a - step * 0.15));
        cairo_line_to(cr, cx + outer * std::cos(a + step * 0.15), cy + outer * std::sin(a + step * 0.15));
        cairo_line_to(cr, cx + root * std::cos(a + step * 0.24), cy + root * std::sin(a + step * 0.24));
    }
    cairo_close_path(cr);
    holeCircle(cr, cx, cy, r * 0.3);
}

// The dot ends at -0.38 and the stem starts at -0.24, which keeps a gap between them at small
// sizes.
void info(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy - 0.58 * r, 0.2 * r);
    roundedRect(cr, cx - 0.17 * r, cy - 0.24 * r, 0.34 * r, 1.04 * r, 0.08 * r);
}

void backArrow(cairo_t* cr, double cx, double cy, double r) {
    Unit u{cr, cx, cy, r};
    u.poly({{-0.85, 0}, {-0.08, -0.75}, {-0.08, -0.28}, {0.82, -0.28}, {0.82, 0.28}, {-0.08, 0.28}, {-0.08, 0.75}});
}

void house(cairo_t* cr, double cx, double cy, double r) {
    Unit u{cr, cx, cy, r};
    // The door is a notch in the outline between -0.2 and 0.2, open at the bottom, so it needs no
    // separate hole.
    u.poly({{0, -0.88},
            {0.92, -0.02},
            {0.64, -0.02},
            {0.64, 0.82},
            {0.2, 0.82},
            {0.2, 0.3},
            {-0.2, 0.3},
            {-0.2, 0.82},
            {-0.64, 0.82},
            {-0.64, -0.02},
            {-0.92, -0.02}});
}

// The bars cross at the centre and wind alike, so the crossing stays solid.
void cross(cairo_t* cr, double cx, double cy, double r) {
    bar(cr, cx - 0.6 * r, cy - 0.6 * r, cx + 0.6 * r, cy + 0.6 * r, 0.4 * r);
    bar(cr, cx + 0.6 * r, cy - 0.6 * r, cx - 0.6 * r, cy + 0.6 * r, 0.4 * r);
}

void share(cairo_t* cr, double cx, double cy, double r) {
    Unit u{cr, cx, cy, r};
    // The links start and end at the centres of the circles, whose radius of 0.3 hides the 0.2
    // wide bar ends.
    bar(cr, u.X(-0.5), u.Y(0), u.X(0.5), u.Y(-0.55), 0.2 * r);
    bar(cr, u.X(-0.5), u.Y(0), u.X(0.5), u.Y(0.55), 0.2 * r);
    circle(cr, u.X(0.5), u.Y(-0.55), 0.3 * r);
    circle(cr, u.X(-0.5), u.Y(0), 0.3 * r);
    circle(cr, u.X(0.5), u.Y(0.55), 0.3 * r);
}

void podium(cairo_t* cr, double cx, double cy, double r) {
    Unit u{cr, cx, cy, r};
    // The three blocks differ in height but share a base at 0.8: -0.2 + 1.0, 0.14 + 0.66 and 0.34
    // + 0.46. Change a top and its height together.
    rect(cr, u.X(-0.28), u.Y(-0.2), 0.56 * r, 1.0 * r);
    rect(cr, u.X(-0.9), u.Y(0.14), 0.58 * r, 0.66 * r);
    rect(cr, u.X(0.32), u.Y(0.34), 0.58 * r, 0.46 * r);
    star(cr, u.X(0), u.Y(-0.6), 0.34 * r, 0.15 * r, 5);
}

void musicNote(cairo_t* cr, double cx, double cy, double r) {
    Unit u{cr, cx, cy, r};
    for (auto [hx, hy] : {std::pair{-0.48, 0.56}, std::pair{0.5, 0.36}}) {
        cairo_save(cr);
        cairo_translate(cr, u.X(hx), u.Y(hy));
        cairo_rotate(cr, -0.45);
        // A unit circle, scaled and tilted, becomes the note head. The context is restored at
        // once, so the stems are not tilted as well.
        cairo_scale(cr, 0.3 * r, 0.22 * r);
        circle(cr, 0, 0, 1);
        cairo_restore(cr);
    }
    // The stems end at 0.56 and 0.36, the heights of the two head centres, and the beam spans from
    // the left edge of one to the right edge of the other.
    rect(cr, u.X(-0.3), u.Y(-0.62), 0.15 * r, 1.18 * r);
    rect(cr, u.X(0.68), u.Y(-0.84), 0.15 * r, 1.2 * r);
    u.poly({{-0.3, -0.6}, {0.83, -0.88}, {0.83, -0.56}, {-0.3, -0.28}});
}

void speaker(cairo_t* cr, double cx, double cy, double r, bool waves) {
    // Moves the speaker sideways to balance the glyph: with waves it spans -0.92 to 0.74 of r,
    // without them -0.52 to 0.32.
    double shift = waves ? -0.1 : 0.3;
    Unit u{cr, cx + shift * r, cy, r};
    u.poly({{-0.82, -0.3}, {-0.42, -0.3}, {0.02, -0.72}, {0.02, 0.72}, {-0.42, 0.3}, {-0.82, 0.3}});
    if (waves) {
        arcBand(cr, u.X(0.02), u.Y(0), 0.42 * r, 0.16 * r, -0.75, 0.75);
        arcBand(cr, u.X(0.02), u.Y(0), 0.74 * r, 0.16 * r, -0.8, 0.8);
    }
}

void sparkle(cairo_t* cr, double cx, double cy, double r) {
    Unit u{cr, cx, cy, r};
    star(cr, u.X(0.18), u.Y(-0.12), 0.78 * r, 0.2 * r, 4);
    star(cr, u.X(-0.56), u.Y(0.56), 0.34 * r, 0.1 * r, 4);
    circle(cr, u.X(-0.55), u.Y(-0.55), 0.13 * r);
    circle(cr, u.X(0.7), u.Y(0.7), 0.11 * r);
}

void padlock(cairo_t* cr, double cx, double cy, double r) {
    Unit u{cr, cx, cy, r};
    // From pi to 2 pi is the upper half, as y grows downwards. The band covers radii 0.3 to 0.5,
    // so the two legs below continue it exactly and end where the body begins at -0.12.
    arcBand(cr, u.X(0), u.Y(-0.3), 0.4 * r, 0.2 * r, pi, 2 * pi);
    rect(cr, u.X(-0.5), u.Y(-0.3), 0.2 * r, 0.18 * r);
    rect(cr, u.X(0.3), u.Y(-0.3), 0.2 * r, 0.18 * r);
    roundedRect(cr, u.X(-0.66), u.Y(-0.12), 1.32 * r, 1.0 * r, 0.16 * r);
    holeCircle(cr, u.X(0), u.Y(0.24), 0.14 * r);
    holeRect(cr, u.X(-0.06), u.Y(0.26), 0.12 * r, 0.34 * r);
}

void trophy(cairo_t* cr, double cx, double cy, double r) {
    Unit u{cr, cx, cy, r};
    // The outline goes clockwise from the top left. The left curve repeats the right one with its
    // u values negated and its points in reverse order, so edit both or the cup becomes lopsided.
    u.move(-0.56, -0.86);
    u.line(0.56, -0.86);
    cairo_curve_to(cr, u.X(0.56), u.Y(-0.1), u.X(0.3), u.Y(0.14), u.X(0.12), u.Y(0.2));
    u.line(0.12, 0.5);
    u.line(0.42, 0.62);
    u.line(0.42, 0.9);
    u.line(-0.42, 0.9);
    u.line(-0.42, 0.62);
    u.line(-0.12, 0.5);
    u.line(-0.12, 0.2);
    cairo_curve_to(cr, u.X(-0.3), u.Y(0.14), u.X(-0.56), u.Y(-0.1), u.X(-0.56), u.Y(-0.86));
    cairo_close_path(cr);
    arcBand(cr, u.X(-0.5), u.Y(-0.46), 0.3 * r, 0.13 * r, pi / 2, 3 * pi / 2);
    arcBand(cr, u.X(0.5), u.Y(-0.46), 0.3 * r, 0.13 * r, -pi / 2, pi / 2);
}

void coin(cairo_t* cr, double cx, double cy, double r) {
    // The shadow reaches a little past r at the bottom, so a frame needs some room below the coin.
    softShadow(cr, [&](cairo_t* c) { circle(c, cx, cy + r * 0.06, r * 0.98); }, 0, 0, r * 0.12, rgb(0x000000, 0.35));
    circle(cr, cx, cy, r);
    setGradient(cr, 0, cy - r, 0, cy + r, {{0, rgb(0xffe27a)}, {0.5, rgb(0xe09a00)}, {1, rgb(0x8a4f00)}});
    cairo_fill(cr);
    circle(cr, cx, cy, r * 0.8);
    // The gradient still spans the full radius although the face is only 0.8 of it, so the face
    // shows the middle 80 percent of the ramp.
    setGradient(cr, 0, cy - r, 0, cy + r, {{0, rgb(0xfff3b0)}, {0.45, rgb(0xffc61a)}, {1, rgb(0xd98500)}});
    cairo_fill(cr);
    cairo_set_line_width(cr, r * 0.06);
    circle(cr, cx, cy, r * 0.8);
    setColour(cr, rgb(0xa86400, 0.7));
    cairo_stroke(cr);
    // A dark star slightly below the light one leaves a thin lower edge, which makes the star look
    // raised.
    star(cr, cx, cy + r * 0.05, r * 0.5, r * 0.22, 5);
    setColour(cr, rgb(0xa86400));
    cairo_fill(cr);
    star(cr, cx, cy, r * 0.5, r * 0.22, 5);
    setGradient(cr, 0, cy - r * 0.5, 0, cy + r * 0.5, {{0, rgb(0xfffbe0)}, {1, rgb(0xffd54a)}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.3, cy - r * 0.45);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, r * 0.28, r * 0.12);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    setColour(cr, rgb(0xffffff, 0.55));
    cairo_fill(cr);
}

void trophyGold(cairo_t* cr, double cx, double cy, double r) {
    auto shape = [&](cairo_t* c) { trophy(c, cx, cy, r); };
    softShadow(cr, shape, 0, r * 0.06, r * 0.1, rgb(0x000000, 0.45));
    cairo_new_path(cr);
    trophy(cr, cx, cy, r);
    cairo_set_line_width(cr, r * 0.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, rgb(0x7a3d00));
    // The path is kept for the fill, which covers the inner half of the stroke and the lines where
    // the pieces overlap.
    cairo_stroke_preserve(cr);
    setGradient(cr, cx - r, 0, cx + r, 0,
                {{0, rgb(0xd98500)}, {0.3, rgb(0xffe27a)}, {0.55, rgb(0xffc61a)}, {1, rgb(0xb86e00)}});
    cairo_fill(cr);
    star(cr, cx, cy - r * 0.42, r * 0.26, r * 0.11, 5);
    setColour(cr, rgb(0xfff8d0));
    cairo_fill(cr);
    bar(cr, cx - r * 0.36, cy - r * 0.74, cx - r * 0.3, cy - r * 0.2, r * 0.08);
    setColour(cr, rgb(0xffffff, 0.6));
    cairo_fill(cr);
}

// Call this after the glyph has been filled, since it fills the current path itself. The white bar
// is wider and longer than the red one on top, which leaves a border of 0.07 r along the sides and
// separates the slash from the glyph.
void offSlash(cairo_t* cr, double cx, double cy, double r) {
    bar(cr, cx - 0.78 * r, cy - 0.78 * r, cx + 0.78 * r, cy + 0.78 * r, 0.34 * r);
    setColour(cr, palette::white);
    cairo_fill(cr);
    bar(cr, cx - 0.74 * r, cy - 0.74 * r, cx + 0.74 * r, cy + 0.74 * r, 0.2 * r);
    setColour(cr, palette::red);
    cairo_fill(cr);
}

}  // namespace contentgen::icons
