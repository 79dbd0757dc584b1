// The puzzle screen: buzzer, time bar, answer bubbles, bonus tiles, question marks, confetti
// and the final pyramid's faces.
#include <cmath>

#include "contentgen/sheet/SheetFrames.h"
#include "contentgen/sheet/SheetIcons.h"
#include "contentgen/sheet/SheetPaint.h"

namespace contentgen {

using namespace paint;
namespace pal = paint::palette;

namespace {

// The buzzer: a red dome on a chrome ring, filling a square of side s.
void drawBuzzer(cairo_t* cr, double s, bool pressed) {
    // Everything is a fraction of s and is painted from the back forward: shadow, ring, well,
    // dome, gloss, bounced light. At s 192 the ring has a radius of 90.24 and the well 76.8.
    double c = s / 2;
    softShadow(cr, [&](cairo_t* k) { circle(k, c, c + s * 0.02, s * 0.47); }, 0, s * 0.02, s * 0.04,
               rgb(0x000000, 0.55));
    // Chrome ring and its dark well.
    circle(cr, c, c, s * 0.47);
    setGradient(cr, 0, c - s * 0.47, 0, c + s * 0.47,
                {{0, rgb(0xffffff)}, {0.3, rgb(0xc9ced9)}, {0.55, rgb(0x7c8394)}, {0.8, rgb(0xd8dce6)}, {1, rgb(0x5c6272)}});
    cairo_fill(cr);
    circle(cr, c, c, s * 0.4);
    setGradient(cr, 0, c - s * 0.4, 0, c + s * 0.4, {{0, rgb(0x101018)}, {1, rgb(0x3a3a4a)}});
    cairo_fill(cr);
    // Pressed, the dome is both smaller and lower: at s 192 the radius goes from 69.12 to 65.28
    // and the offset from 2.88 up to 3.84 down. In both states it stays inside the well, reaching
    // at most 72 from the centre against 76.8.
    double dome = pressed ? s * 0.34 : s * 0.36;
    double dy = pressed ? s * 0.02 : -s * 0.015;
    if (!pressed)
        softShadow(cr, [&](cairo_t* k) { circle(k, c, c + s * 0.03, dome); }, 0, 0, s * 0.03, rgb(0x000000, 0.7));
    circle(cr, c, c + dy, dome);
    Colour red = pressed ? rgb(0xc0101a) : pal::red;
    // The gradient is centred up and to the left of the dome, so the lightest spot lies there and
    // the far lower right edge gets the darkest red.
    setRadial(cr, c - dome * 0.3, c + dy - dome * 0.35, dome * 0.05, dome * 1.25,
              {{0, lighter(red, 0.45)}, {0.45, red}, {0.85, darker(red, 0.4)}, {1, darker(red, 0.6)}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, c, c + dy - dome * 0.45);
    // A unit circle under this scale gives a flat ellipse. Restoring first matters: the path keeps
    // its shape, while the gradient that follows is measured in ordinary pixels again.
    cairo_scale(cr, dome * 0.62, dome * 0.34);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    double shine = pressed ? 0.25 : 0.7;
    // The fade from 0.8 to 0.1 dome radii above the centre matches the ellipse, which covers about
    // 0.79 to 0.11.
    setGradient(cr, 0, c + dy - dome * 0.8, 0, c + dy - dome * 0.1,
                {{0, rgb(0xffffff, shine)}, {1, rgb(0xffffff, 0)}});
    cairo_fill(cr);
    // Light bounced up from the well rims the dome's lower edge.
    circle(cr, c, c + dy, dome);
    // The circles are centred 0.35 dome radii above the dome, so its top edge is only 0.65 away
    // and falls inside the clear inner radius of 0.9. The glow therefore shows only as a crescent
    // near the bottom.
    setRadial(cr, c, c + dy - dome * 0.35, dome * 0.9, dome * 1.3,
              {{0, rgb(0xff8080, 0)}, {0.6, rgb(0xff8080, pressed ? 0.1 : 0.3)}, {1, rgb(0xff8080, 0)}});
    cairo_fill(cr);
}

}  // namespace

namespace frames {

namespace {

// Square-ended so the bar runs from edge to edge of the screen; gold lines match the fills.
void timeTrack(cairo_t* cr) {
    const double w = 400, h = 40;
    // Painting without a path covers all that the context's clip admits, so the track has no
    // transparent pixels in its frame.
    setGradient(cr, 0, 0, 0, h, {{0, rgb(0x0b0420)}, {0.5, rgb(0x1c0b45)}, {1, rgb(0x2a1060)}});
    cairo_paint(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 3, w, h - 6);
    cairo_clip(cr);
    // Stripes lean right by h, so the loop begins at -h to cover the left corner: that stripe
    // meets the top edge at x 0 to 10. The step of 20 divides the width of 400 exactly, so the
    // pattern also continues across the ends.
    for (double x = -h; x < w + h; x += 20) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 10, h);
        cairo_line_to(cr, x + 10 + h, 0);
        cairo_line_to(cr, x + h, 0);
        cairo_close_path(cr);
    }
    // The stripes are filled as a single path, in one pass, and the clip keeps them out of the 3
    // pixels reserved at top and bottom.
    setColour(cr, rgb(0xffffff, 0.04));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, 0, 3, w, 5);
    setGradient(cr, 0, 3, 0, 8, {{0, rgb(0x000000, 0.5)}, {1, rgb(0x000000, 0)}});
    cairo_fill(cr);
    // The gold lines are painted last, over y 0 to 3 and 37 to 40. Keep them the same in timeFill,
    // so that a fill laid over the track lines up with it.
    for (double y : {0.0, h - 3}) {
        cairo_rectangle(cr, 0, y, w, 3);
        setColour(cr, pal::gold);
        cairo_fill(cr);
    }
}

void timeFill(cairo_t* cr, Colour body) {
    const double w = 400, h = 40;
    // The quick change between 0.45 and 0.55 gives the bar a visible break between its light upper
    // and dark lower half.
    setGradient(cr, 0, 3, 0, h - 3,
                {{0, lighter(body, 0.35)}, {0.45, body}, {0.55, darker(body, 0.08)}, {1, darker(body, 0.35)}});
    cairo_rectangle(cr, 0, 3, w, h - 6);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 3, w, h - 6);
    cairo_clip(cr);
    // These stripes are 12 wide in steps of 28, broader and stronger than the track's, and again
    // start at -h so that the left end is covered.
    for (double x = -h; x < w + h; x += 28) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 12, h);
        cairo_line_to(cr, x + 12 + h, 0);
        cairo_line_to(cr, x + h, 0);
        cairo_close_path(cr);
    }
    setColour(cr, rgb(0xffffff, 0.1));
    cairo_fill(cr);
    cairo_restore(cr);
    // The gloss ends at an opacity of 0.05 and not at 0, which leaves a faint lower edge at y 15.
    cairo_rectangle(cr, 0, 5, w, 10);
    setGradient(cr, 0, 5, 0, 15, {{0, rgb(0xffffff, 0.5)}, {1, rgb(0xffffff, 0.05)}});
    cairo_fill(cr);
    for (double y : {0.0, h - 3}) {
        cairo_rectangle(cr, 0, y, w, 3);
        setColour(cr, pal::gold);
        cairo_fill(cr);
    }
}

// A wide speech bubble whose tail points up at the picture.
void answerBubble(cairo_t* cr, Colour body) {
    const double w = 384, h = 176, rim = 6;
    // The body covers x 8 to 376 and y 30 to 164. The rim adds 6 pixels outside it, so 6 more
    // remain below for the shadow.
    const double x = rim + 2, y = 30, bw = w - 2 * x, bh = h - y - rim - 6;
    auto shape = [&](cairo_t* c) {
        roundedRect(c, x, y, bw, bh, 44);
        // The base of the tail lies 10 pixels inside the body, so the two shapes overlap and fill
        // as one. The tail must wind the same way as the rectangle, or the overlap would be cut
        // out.
        cairo_move_to(c, 70, y + 10);
        cairo_line_to(c, 64, 8);
        cairo_line_to(c, 130, y + 10);
        cairo_close_path(c);
    };
    softShadow(cr, shape, 0, 5, 7, rgb(0x000000, 0.5));
    // Starts from an empty path, so that the stroke and fill below act on this outline alone.
    cairo_new_path(cr);
    shape(cr);
    // The tail's tip is at y 8. With a round join the rim ends at y 2; a mitred join would reach
    // about 2.6 pixels above the frame and be cut off.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Half of the 12-pixel stroke falls inside the shape, and the fill then covers it. That leaves
    // a 6-pixel rim and hides the lines where tail and body cross, so the stroke must come first
    // and must preserve the path.
    cairo_set_line_width(cr, 2 * rim);
    setColour(cr, pal::gold);
    cairo_stroke_preserve(cr);
    setGradient(cr, 0, y, 0, y + bh, {{0, lighter(body, 0.3)}, {0.4, body}, {1, darker(body, 0.35)}});
    cairo_fill(cr);
    roundedRect(cr, x + 14, y + 7, bw - 28, bh * 0.32, 30, 30, 14, 14);
    setGradient(cr, 0, y + 7, 0, y + 7 + bh * 0.32, {{0, rgb(0xffffff, 0.5)}, {1, rgb(0xffffff, 0.05)}});
    cairo_fill(cr);
}

// One picture cut into a 3 x 3 mosaic of 16:9 tiles.
void bonusMosaic(cairo_t* cr) {
    // Draws the whole 384 by 216 picture each time, and addPlay shifts it to pick one tile. The
    // result has to be the same on all nine calls, or the tiles would not join up, so nothing here
    // may be random or depend on the tile.
    const double w = 384, h = 216, cx = w / 2, cy = h / 2;
    setRadial(cr, cx, cy, 10, w * 0.62, {{0, rgb(0xff4fb8)}, {0.5, pal::magenta}, {1, rgb(0x3c0a72)}});
    cairo_paint(cr);
    for (int i = 0; i < 24; ++i) {
        // There are 24 rays at a pitch of 15 degrees, each 7.5 wide, so ray and gap are equal.
        // Their radius of 384 exceeds the 220 or so from centre to corner, which keeps the curved
        // ends out of the picture.
        double a0 = i * 2 * pi / 24, a1 = a0 + pi / 24;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, w, a0, a1);
        cairo_close_path(cr);
    }
    setRadial(cr, cx, cy, 0, w * 0.6, {{0, rgb(0xfff3a0, 0.55)}, {1, rgb(0xffd23f, 0.05)}});
    cairo_fill(cr);
    struct Spark {
        double x, y, r;
    };
    for (Spark s : {Spark{40, 36, 12}, {340, 46, 14}, {60, 178, 10}, {320, 170, 12}, {200, 24, 8}, {110, 110, 7}, {290, 108, 7}})
        iconFill(cr, [&](cairo_t* c) { star(c, s.x, s.y, s.r, s.r * 0.3, 4); }, pal::white, 0, 0, 0);
    softShadow(cr, [&](cairo_t* c) { star(c, cx, cy, 96, 44, 5); }, 0, 6, 10, rgb(0x000000, 0.5));
    // The outline is stroked 8 wide and then half covered by the fill, which leaves 4 pixels of
    // brown around the star.
    star(cr, cx, cy, 96, 44, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 8);
    setColour(cr, rgb(0x7a3d00));
    cairo_stroke_preserve(cr);
    setGradient(cr, 0, cy - 96, 0, cy + 80, {{0, rgb(0xfff6c0)}, {0.5, pal::gold}, {1, rgb(0xe08a00)}});
    cairo_fill(cr);
    drawTextFitted(cr, "BONUS",
                   {.font = Font::Impact, .size = 64, .fill = pal::white, .outline = pal::deepRed, .outlineWidth = 5,
                    .shadow = rgb(0x000000, 0.5), .shadowDy = 4, .letterSpacing = 2},
                   cx, cy + 8, 170, 60);
}

// The mark is placed at 40, 48, the middle of its 80 by 96 frame, and its shades are derived from
// the one colour given, so a new variant needs only that.
void questionMark(cairo_t* cr, Colour colour) {
    TextStyle st{.font = Font::Futura, .size = 96, .fill = lighter(colour, 0.45), .fill2 = darker(colour, 0.15),
                 .gradient = true, .outline = pal::white, .outlineWidth = 7, .shadow = rgb(0x000000, 0.45),
                 .shadowDy = 5, .bold = 6};
    drawTextFitted(cr, "?", st, 40, 48, 72, 90);
}

// Kind 0 is a strip and 1 a star; other values give the oval. All are drawn around 12, 12 in a
// 24-pixel frame.
void confetti(cairo_t* cr, int kind) {
    const double c = 12;
    switch (kind) {
    case 0:
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, 0.5);
        roundedRect(cr, -4, -10, 8, 20, 2);
        // The gradient is set while the rotation is still in force, so the shading runs across the
        // strip and turns with it.
        setGradient(cr, -4, 0, 4, 0, {{0, rgb(0xff6a6a)}, {0.5, pal::red}, {1, rgb(0xa0000c)}});
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    case 1:
        star(cr, c, c + 1, 11, 5, 5);
        setGradient(cr, 0, 1, 0, 23, {{0, pal::paleGold}, {1, rgb(0xf0a800)}});
        cairo_fill(cr);
        break;
    default:
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, -0.4);
        cairo_scale(cr, 10, 7);
        circle(cr, 0, 0, 1);
        // Here the context is restored before the gradient is set, so the shading runs straight
        // down from y 4 to 20 although the oval is tilted.
        cairo_restore(cr);
        setGradient(cr, 0, 4, 0, 20, {{0, pal::lightBlue}, {1, pal::deepBlue}});
        cairo_fill(cr);
        break;
    }
}

// A chiselled block: four bevels round a flat face.
enum class Face { Active, Highlight, Inactive };
void pyramidFace(cairo_t* cr, Face face) {
    // The face is square, so the same values serve for x and y: the bevels run from 8 to 88, and
    // with b at 12 the flat middle from 20 to 76.
    const double s = 96, m = 4, b = 12;
    Colour body = face == Face::Active ? rgb(0x2a3bd8) : face == Face::Highlight ? pal::magenta : rgb(0x8c8798);
    Colour rim = face == Face::Inactive ? rgb(0x5e5a68) : pal::gold;
    // The highlighted face gets a glow in place of the shadow, and the rim is painted over the
    // middle of either.
    if (face == Face::Highlight)
        glow(cr, [&](cairo_t* c) { roundedRect(c, m, m, s - 2 * m, s - 2 * m, 12); }, 6, rgb(0xfff08a), 2);
    else
        softShadow(cr, [&](cairo_t* c) { roundedRect(c, m, m, s - 2 * m, s - 2 * m, 12); }, 0, 3, 4,
                   rgb(0x000000, 0.5));
    roundedRect(cr, m, m, s - 2 * m, s - 2 * m, 12);
    setColour(cr, rim);
    cairo_fill(cr);
    double x0 = m + 4, x1 = s - m - 4;
    struct Bevel {
        double ax, ay, bx, by, cx, cy, dx, dy;
        double tint;
    };
    // A bevel lists its two outer corners and then the two inner ones. The top one is 8,8 to 88,8
    // to 76,20 to 20,20, and neighbours share corners, so they meet in a diagonal. The tint sign
    // picks lighter or darker: top and left are lit, right and bottom shaded.
    for (Bevel v : {Bevel{x0, x0, x1, x0, x1 - b, x0 + b, x0 + b, x0 + b, 0.45},
                    Bevel{x1, x0, x1, x1, x1 - b, x1 - b, x1 - b, x0 + b, -0.3},
                    Bevel{x1, x1, x0, x1, x0 + b, x1 - b, x1 - b, x1 - b, -0.45},
                    Bevel{x0, x1, x0, x0, x0 + b, x0 + b, x0 + b, x1 - b, 0.2}}) {
        cairo_move_to(cr, v.ax, v.ay);
        cairo_line_to(cr, v.bx, v.by);
        cairo_line_to(cr, v.cx, v.cy);
        cairo_line_to(cr, v.dx, v.dy);
        cairo_close_path(cr);
        setColour(cr, v.tint > 0 ? lighter(body, v.tint) : darker(body, -v.tint));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x0 + b, x0 + b, x1 - x0 - 2 * b, x1 - x0 - 2 * b);
    setGradient(cr, 0, x0 + b, 0, x1 - b, {{0, lighter(body, 0.12)}, {1, darker(body, 0.12)}});
    cairo_fill(cr);
    // The inactive face gets no gloss, which together with its grey rim makes it look dull.
    if (face != Face::Inactive) {
        cairo_rectangle(cr, x0 + b, x0 + b, x1 - x0 - 2 * b, (x1 - x0 - 2 * b) * 0.4);
        setGradient(cr, 0, x0 + b, 0, x0 + b + 28, {{0, rgb(0xffffff, 0.3)}, {1, rgb(0xffffff, 0.02)}});
        cairo_fill(cr);
    }
}

}  // namespace

// The entries only store drawing functions. Track and fills share a size of 400 by 40, and the
// values in a lambda must agree with the size in its entry.
void addPlay(std::vector<FrameArt>& out) {
    out.push_back({"red_button_norm", 192, 192, false, [](cairo_t* cr) { drawBuzzer(cr, 192, false); }});
    out.push_back({"red_button_down", 192, 192, false, [](cairo_t* cr) { drawBuzzer(cr, 192, true); }});
    out.push_back({"time_background", 400, 40, false, timeTrack});
    out.push_back({"time_bar_purple", 400, 40, false, [](cairo_t* cr) { timeFill(cr, rgb(0x8a2be2)); }});
    out.push_back({"time_bar_red", 400, 40, false, [](cairo_t* cr) { timeFill(cr, pal::red); }});
    out.push_back({"speech_bubble_red", 384, 176, false, [](cairo_t* cr) { answerBubble(cr, pal::red); }});
    out.push_back({"speech_bubble_purple_norm", 384, 176, false, [](cairo_t* cr) { answerBubble(cr, pal::purple); }});
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 3; ++col)
            out.push_back({"bonus_tile" + std::to_string(row) + std::to_string(col), 128, 72, false,
                           [row, col](cairo_t* cr) {
                               // Rows and columns count from 1. Tile 23 is row 2, column 3, and
                               // shifts the picture by -256, -72, so the part from x 256 and y 72
                               // lands at the origin. The rest is still drawn, so this counts on
                               // the context being bounded to the 128 by 72 frame.
                               cairo_translate(cr, -128.0 * (col - 1), -72.0 * (row - 1));
                               bonusMosaic(cr);
                           }});
    out.push_back({"question_mark_blue", 80, 96, false, [](cairo_t* cr) { questionMark(cr, pal::blue); }});
    out.push_back({"question_mark_lilac", 80, 96, false, [](cairo_t* cr) { questionMark(cr, rgb(0xa66bff)); }});
    out.push_back({"question_mark_red", 80, 96, false, [](cairo_t* cr) { questionMark(cr, pal::red); }});
    out.push_back({"question_mark_yellow", 80, 96, false, [](cairo_t* cr) { questionMark(cr, rgb(0xffcc00)); }});
    out.push_back({"confetti_red", 24, 24, false, [](cairo_t* cr) { confetti(cr, 0); }});
    out.push_back({"confetti_yellow", 24, 24, false, [](cairo_t* cr) { confetti(cr, 1); }});
    out.push_back({"confetti_blue", 24, 24, false, [](cairo_t* cr) { confetti(cr, 2); }});
    out.push_back({"btn_pyramid_active", 96, 96, false, [](cairo_t* cr) { pyramidFace(cr, Face::Active); }});
    out.push_back({"btn_pyramid_highlight", 96, 96, false, [](cairo_t* cr) { pyramidFace(cr, Face::Highlight); }});
    out.push_back({"btn_pyramid_inactive", 96, 96, false, [](cairo_t* cr) { pyramidFace(cr, Face::Inactive); }});
}

}  // namespace frames
}  // namespace contentgen
