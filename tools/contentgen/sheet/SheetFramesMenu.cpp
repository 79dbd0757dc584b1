// The game menu (level buttons, title bubble and round titles), the pack cards' pieces and the logo.
#include <cmath>

#include "contentgen/sheet/SheetFrames.h"
#include "contentgen/sheet/SheetIcons.h"
#include "contentgen/sheet/SheetPaint.h"

namespace contentgen {

using namespace paint;
namespace pal = paint::palette;

// Everything after the scaling is in 480 x 240 design units, whatever the box. The smaller ratio
// wins and the spare room is split evenly: a 240 x 240 box gives a scale of 0.5 and a vertical
// offset of 60.
void drawLogo(cairo_t* cr, double w, double h) {
    // A marquee sign, designed at 480 x 240 and fitted to the box.
    const double dw = 480, dh = 240;
    double k = std::min(w / dw, h / dh);
    cairo_save(cr);
    cairo_translate(cr, (w - dw * k) / 2, (h - dh * k) / 2);
    cairo_scale(cr, k, k);

    // The sign is 452 x 196, inset by 14 at the sides and 22 at top and bottom, which leaves room
    // for the glow and shadow around it.
    const double x = 14, y = 22, sw = dw - 28, sh = dh - 44, r = 46;
    auto sign = [&](cairo_t* c) { roundedRect(c, x, y, sw, sh, r); };
    softShadow(cr, sign, 0, 8, 14, rgb(0x000000, 0.55));
    glow(cr, sign, 18, rgb(0xff4fb8, 0.5));
    glossyRect(cr, x, y, sw, sh, {.body = rgb(0x4a0fa0), .rim = pal::gold, .rimWidth = 12, .radius = r, .shine = 0.3});
    // The inner panel is inset by 18, past the 12-wide rim, and its radius shrinks by the same 18
    // so that its corners stay concentric with the sign's.
    roundedRect(cr, x + 18, y + 18, sw - 36, sh - 36, r - 18);
    setRadial(cr, dw / 2, dh / 2, 10, sw * 0.55, {{0, rgb(0x8c2fe0)}, {1, rgb(0x2d0a5c)}});
    cairo_fill(cr);

    // Marquee bulbs along the rim.
    const int across = 13, down = 4;
    auto bulb = [&](double bx, double by) {
        glow(cr, [&](cairo_t* c) { circle(c, bx, by, 5); }, 8, rgb(0xfff3a0, 0.9));
        circle(cr, bx, by, 4.5);
        setRadial(cr, bx - 1, by - 1, 0, 5, {{0, pal::white}, {1, rgb(0xffe27a)}});
        cairo_fill(cr);
    };
    for (int i = 0; i < across; ++i) {
        // The row keeps 0.7 of the corner radius away from each end, so no bulb lands on the
        // curve. The 13 bulbs run from 46.2 to 433.8 in steps of 32.3. Dividing by the count less
        // one puts a bulb on both ends, so the count must stay above 1.
        double bx = x + r * 0.7 + i * (sw - 1.4 * r) / (across - 1);
        // An inset of 6 is the middle of the 12-wide rim; if the rim's width changes, the bulbs
        // have to move with it.
        bulb(bx, y + 6);
        bulb(bx, y + sh - 6);
    }
    for (int i = 0; i < down; ++i) {
        // Same spacing rule for the sides, with 0.8 of the radius kept free: four bulbs at 58.8,
        // 99.6, 140.4 and 181.2.
        double by = y + r * 0.8 + i * (sh - 1.6 * r) / (down - 1);
        bulb(x + 6, by);
        bulb(x + sw - 6, by);
    }

    // A little framed picture with a speech tail: pictures that say things.
    cairo_save(cr);
    // The little picture is drawn around its own origin, so the tilt of -0.18 radians, about 10
    // degrees counterclockwise, turns it about its centre and not about the sign's corner.
    cairo_translate(cr, 62, 64);
    cairo_rotate(cr, -0.18);
    softShadow(cr, [](cairo_t* c) { roundedRect(c, -34, -28, 68, 56, 8); }, 2, 4, 6, rgb(0x000000, 0.5));
    roundedRect(cr, -34, -28, 68, 56, 8);
    setColour(cr, pal::white);
    cairo_fill(cr);
    roundedRect(cr, -27, -21, 54, 42, 4);
    setGradient(cr, 0, -21, 0, 21, {{0, rgb(0x59c8ff)}, {1, rgb(0xbfeaff)}});
    cairo_fill(cr);
    circle(cr, 14, -8, 7);
    setColour(cr, pal::gold);
    cairo_fill(cr);
    // The hills share their bottom edge and outer corners with the sky panel, so they must be
    // filled after it and the sun; the right-hand slope would otherwise lie behind them.
    cairo_move_to(cr, -27, 21);
    cairo_line_to(cr, -8, -4);
    cairo_line_to(cr, 6, 12);
    cairo_line_to(cr, 14, 4);
    cairo_line_to(cr, 27, 21);
    cairo_close_path(cr);
    setColour(cr, pal::green);
    cairo_fill(cr);
    cairo_restore(cr);

    TextStyle top{.font = Font::Impact, .size = 76, .fill = rgb(0xfff6c0), .fill2 = rgb(0xffa800), .gradient = true,
                  .outline = rgb(0x5a1a00), .outlineWidth = 5, .shadow = rgb(0x000000, 0.55), .shadowDy = 5,
                  .letterSpacing = 3};
    // Centred 28 to the right of the middle, which makes way for the tilted picture at the left.
    // The lower word stays on the centre line and has a wider box, 380 against 300.
    drawTextFitted(cr, "PICTURE", top, dw / 2 + 28, 86, 300, 76);
    TextStyle bottom{.font = Font::Impact, .size = 96, .fill = pal::white, .fill2 = rgb(0xffc6ec), .gradient = true,
                     .outline = rgb(0xb0006a), .outlineWidth = 6, .shadow = rgb(0x000000, 0.55), .shadowDy = 6,
                     .letterSpacing = 4};
    drawTextFitted(cr, "SAYINGS", bottom, dw / 2, 160, 380, 92);
    // The sparkles are placed last, over the lettering, and still in design units because the
    // scaling is undone only afterwards.
    for (auto [sx, sy, sr] : {std::tuple{412.0, 64.0, 13.0}, {62.0, 170.0, 10.0}, {430.0, 178.0, 8.0}})
        iconFill(cr, [sx = sx, sy = sy, sr = sr](cairo_t* c) { star(c, sx, sy, sr, sr * 0.32, 4); }, pal::white, 0, 0, 0);
    cairo_restore(cr);
}

namespace frames {

namespace {

// One colour family of level buttons. The strong colour is the body of an active button but the
// rim of a highlighted one; the light colour is the highlighted body and, greyed, the inactive
// one.
struct LevelColour {
    const char* name;
    Colour active;
    Colour light;
};

enum class LevelState { Highlighted, Active, Inactive };

// The three states share one 116 x 116 outline inside the 128 x 128 frame, so a button keeps its
// place when its state changes. The margin of 6 holds the shadow or glow.
void levelButton(cairo_t* cr, const LevelColour& lc, LevelState state) {
    const double s = 128, m = 6, r = 26;
    auto shape = [&](cairo_t* c) { roundedRect(c, m, m, s - 2 * m, s - 2 * m, r); };
    switch (state) {
    case LevelState::Active:
        softShadow(cr, shape, 0, 4, 6, rgb(0x000000, 0.5));
        glossyRect(cr, m, m, s - 2 * m, s - 2 * m, {.body = lc.active, .rim = pal::gold, .rimWidth = 6, .radius = r});
        break;
    case LevelState::Highlighted:
        // The highlighted state has a glow all round where the other two have a shadow below.
        glow(cr, shape, 10, rgb(0xfff3a0), 2);
        glossyRect(cr, m, m, s - 2 * m, s - 2 * m,
                   {.body = lc.light, .rim = lc.active, .rimWidth = 8, .radius = r, .shine = 0.7});
        // A thin white line one unit inside the edge, with the radius reduced by the same unit so
        // that it runs parallel to the rim.
        roundedRect(cr, m + 1, m + 1, s - 2 * m - 2, s - 2 * m - 2, r - 1);
        cairo_set_line_width(cr, 2);
        setColour(cr, rgb(0xffffff, 0.9));
        cairo_stroke(cr);
        break;
    case LevelState::Inactive:
        softShadow(cr, shape, 0, 3, 4, rgb(0x000000, 0.35));
        glossyRect(cr, m, m, s - 2 * m, s - 2 * m,
                   {.body = greyed(lc.light, 0.45), .rim = greyed(lc.active, 0.55), .rimWidth = 5,
                    .radius = r, .shine = 0.15});
        break;
    }
}

// The big bubble the level buttons stand on; the tail points down to the host.
void menuBubble(cairo_t* cr) {
    const double w = 384, h = 352, rim = 6;
    // The body ends at y = 304, leaving 48 of the frame's height for the tail, whose tip is at y =
    // 342, and for the rim and shadow around it.
    const double x = 10, y = 10, bw = w - 20, bh = h - 58;
    auto shape = [&](cairo_t* c) {
        roundedRect(c, x, y, bw, bh, 48);
        cairo_move_to(c, 70, y + bh - 10);
        cairo_line_to(c, 40, h - 10);
        cairo_line_to(c, 140, y + bh - 10);
        cairo_close_path(c);
    };
    softShadow(cr, shape, 0, 6, 10, rgb(0x000000, 0.5));
    // The outline is built afresh from an empty path, so nothing left over from the shadow step
    // can be stroked along with it.
    cairo_new_path(cr);
    shape(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The line is twice the rim's width because it is centred on the outline. The fill that
    // follows hides the inner half, leaving 6 of gold outside. Stroking after the fill would eat
    // into the body instead.
    cairo_set_line_width(cr, 2 * rim);
    setColour(cr, pal::gold);
    cairo_stroke_preserve(cr);
    setGradient(cr, 0, y, 0, y + bh, {{0, rgb(0x5a1fb0)}, {0.5, rgb(0x3a1380)}, {1, rgb(0x24084f)}});
    cairo_fill(cr);
    roundedRect(cr, x + 12, y + 12, bw - 24, bh - 24, 36);
    cairo_set_line_width(cr, 2);
    setColour(cr, withAlpha(pal::pink, 0.5));
    cairo_stroke(cr);
    roundedRect(cr, x + 16, y + 10, bw - 32, 60, 34, 34, 16, 16);
    setGradient(cr, 0, y + 10, 0, y + 70, {{0, rgb(0xffffff, 0.22)}, {1, rgb(0xffffff, 0)}});
    cairo_fill(cr);
}

// A ribbon plaque with the round's name lettered on.
void roundTitle(cairo_t* cr, const std::string& text, bool final) {
    const double w = 320;
    Colour body = final ? rgb(0xff8a00) : pal::magenta;
    Colour tail = darker(body, 0.35);
    // Draws the left and right ribbon tails from one set of points. The notch always cuts 18
    // inwards: from 4 to 22 on the left, from 316 to 298 on the right. The inner ends at 60 and
    // 260 lie under the plaque, which spans 34 to 286, so the tails must be drawn before it.
    for (int side : {-1, 1}) {
        double ex = side < 0 ? 4 : w - 4, ix = side < 0 ? 60 : w - 60;
        cairo_move_to(cr, ix, 26);
        cairo_line_to(cr, ex, 26);
        cairo_line_to(cr, ex + side * -18, 54);
        cairo_line_to(cr, ex, 82);
        cairo_line_to(cr, ix, 82);
        cairo_close_path(cr);
        setColour(cr, tail);
        cairo_fill_preserve(cr);
        setColour(cr, pal::gold);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    softShadow(cr, [](cairo_t* c) { roundedRect(c, 34, 6, 252, 78, 20); }, 0, 4, 6, rgb(0x000000, 0.5));
    glossyRect(cr, 34, 6, 252, 78, {.body = body, .rim = pal::gold, .rimWidth = 6, .radius = 20});
    drawTextFitted(cr, text,
                   {.font = Font::Impact, .size = 60, .fill = pal::white, .outline = final ? rgb(0x7a2000) : rgb(0x5a0030),
                    .outlineWidth = 4, .shadow = rgb(0x000000, 0.45), .shadowDy = 3, .letterSpacing = 2},
                   w / 2, 46, 220, 54);
}

void loadingCard(cairo_t* cr) {
    const double w = 240, h = 320;
    roundedRect(cr, 0, 0, w, h, 20);
    setGradient(cr, 0, 0, 0, h, {{0, rgb(0x4a1a9a)}, {1, rgb(0x1e0640)}});
    cairo_fill(cr);
    cairo_save(cr);
    roundedRect(cr, 4, 4, w - 8, h - 8, 16);
    cairo_clip(cr);
    for (int i = 0; i < 20; ++i) {
        // Twenty wedges of 9 degrees alternate with equal gaps. Their radius is the card's full
        // height, 320, well beyond the farthest corner at about 213 from the centre, so the clip
        // alone decides where they end.
        double a0 = i * 2 * pi / 20;
        cairo_move_to(cr, w / 2, h * 0.55);
        cairo_arc(cr, w / 2, h * 0.55, h, a0, a0 + pi / 20);
        cairo_close_path(cr);
    }
    setColour(cr, rgb(0xffffff, 0.05));
    cairo_fill(cr);
    // Drops the clip before the border is drawn, since the border lies in the outer 4 units that
    // the clip shuts out.
    cairo_restore(cr);
    // A line of width 4 centred 2 units in covers exactly the strip from the card's edge to where
    // the rays begin.
    roundedRect(cr, 2, 2, w - 4, h - 4, 18);
    cairo_set_line_width(cr, 4);
    setColour(cr, withAlpha(pal::gold, 0.8));
    cairo_stroke(cr);
}

// A tag ribbon with a swallow-tail at the given end (+1 right, -1 left).
void tag(cairo_t* cr, Colour body, int notchSide, const std::string& text, bool lock) {
    const double w = 120, h = 48;
    auto shape = [&](cairo_t* c) {
        double l = 4, r = w - 4, t = 6, b = h - 8;
        // Both branches trace the same box, 4 to 116 by 6 to 40, and differ in which end gets the
        // 10-deep notch. The plain end is rounded by curves whose two control points both sit on
        // the corner.
        if (notchSide > 0) {
            cairo_move_to(c, l + 8, t);
            cairo_line_to(c, r, t);
            cairo_line_to(c, r - 10, (t + b) / 2);
            cairo_line_to(c, r, b);
            cairo_line_to(c, l + 8, b);
            cairo_curve_to(c, l, b, l, b, l, b - 8);
            cairo_line_to(c, l, t + 8);
            cairo_curve_to(c, l, t, l, t, l + 8, t);
        } else {
            cairo_move_to(c, l, t);
            cairo_line_to(c, r - 8, t);
            cairo_curve_to(c, r, t, r, t, r, t + 8);
            cairo_line_to(c, r, b - 8);
            cairo_curve_to(c, r, b, r, b, r - 8, b);
            cairo_line_to(c, l, b);
            cairo_line_to(c, l + 10, (t + b) / 2);
        }
        cairo_close_path(c);
    };
    softShadow(cr, shape, 0, 3, 4, rgb(0x000000, 0.5));
    cairo_new_path(cr);
    shape(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4);
    setColour(cr, pal::gold);
    cairo_stroke_preserve(cr);
    setGradient(cr, 0, 6, 0, h - 8, {{0, lighter(body, 0.3)}, {0.5, body}, {1, darker(body, 0.3)}});
    cairo_fill(cr);
    double tx = w / 2;
    if (lock) {
        iconFill(cr, [](cairo_t* c) { icons::padlock(c, 26, 20, 12); }, pal::gold, 1, 2, 0.5);
        // The padlock takes the left end, so the text moves from 60 to 70 and its box narrows from
        // 84 to 72. It then spans 34 to 106, stopping where the right-hand notch begins.
        tx = 70;
    }
    drawTextFitted(cr, text,
                   {.font = Font::Impact, .size = 30, .fill = pal::white, .outline = darker(body, 0.5),
                    .outlineWidth = 2, .letterSpacing = 1},
                   tx, 20, lock ? 72 : 84, 26);
}

// Draws an empty plaque with no lettering. The body stops 6 above the frame's bottom, against 4 at
// the other sides, to leave more room for the shadow that falls downwards.
void packLabel(cairo_t* cr) {
    const double w = 192, h = 64;
    softShadow(cr, [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 10, 16); }, 0, 3, 4, rgb(0x000000, 0.5));
    glossyRect(cr, 4, 4, w - 8, h - 10, {.body = rgb(0x1e0a4a), .rim = pal::gold, .rimWidth = 4, .radius = 16, .shine = 0.3, .shineEnd = 0});
}

void playPack(cairo_t* cr, bool pressed) {
    const double w = 144, h = 56;
    // A pressed button loses its shadow, sinks by 2 and darkens, but keeps its size. Its bottom
    // edge moves from 50 to 52, still inside the 56-high frame. The radius of half the height
    // makes it a pill.
    if (!pressed)
        softShadow(cr, [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 10, (h - 10) / 2); }, 0, 3, 5,
                   rgb(0x000000, 0.5));
    glossyRect(cr, 4, 4 + (pressed ? 2 : 0), w - 8, h - 10,
               {.body = pressed ? darker(pal::green, 0.25) : pal::green, .rim = pal::gold, .rimWidth = 4,
                .radius = (h - 10) / 2, .pressed = pressed});
}

}  // namespace

void addMenu(std::vector<FrameArt>& out) {
    // Must stay static: the drawing lambdas below hold references to these entries and run long
    // after this function has returned.
    static const LevelColour colours[] = {
        {"blue", rgb(0x1e6bff), rgb(0xbcd6ff)},
        {"purple", rgb(0x8a2be2), rgb(0xe3cbff)},
        {"red", rgb(0xe0202a), rgb(0xffc9cc)},
        {"light_blue", rgb(0x0f9ad8), rgb(0xc2f0ff)},
        {"yellow", rgb(0xe09000), rgb(0xfff0a0)},
    };
    // Adds three frames for each colour, named from the colour, such as btn_light_blue_active, so
    // renaming an entry renames its frames.
    for (const auto& lc : colours) {
        std::string base = std::string("btn_") + lc.name;
        out.push_back({base + "_highlighted", 128, 128, false,
                       [&lc](cairo_t* cr) { levelButton(cr, lc, LevelState::Highlighted); }});
        out.push_back({base + "_active", 128, 128, false, [&lc](cairo_t* cr) { levelButton(cr, lc, LevelState::Active); }});
        out.push_back(
            {base + "_inactive", 128, 128, false, [&lc](cairo_t* cr) { levelButton(cr, lc, LevelState::Inactive); }});
    }
    out.push_back({"speech_bubble", 384, 352, false, menuBubble});
    // Here the lambda copies the number, because the loop variable is gone by the time the frame
    // is drawn.
    for (int n = 1; n <= 4; ++n)
        out.push_back({"speech_bubble_round" + std::to_string(n), 320, 96, false,
                       [n](cairo_t* cr) { roundTitle(cr, "ROUND " + std::to_string(n), false); }});
    out.push_back({"speech_bubble_final", 320, 96, false, [](cairo_t* cr) { roundTitle(cr, "FINAL ROUND", true); }});
    // Passing the design size gives a scale of 1 and no offset, so the frame holds the logo
    // exactly as designed.
    out.push_back({"logo", 480, 240, false, [](cairo_t* cr) { drawLogo(cr, 480, 240); }});
    out.push_back({"loading_card", 240, 320, false, loadingCard});
    out.push_back({"new_pack", 120, 48, false, [](cairo_t* cr) { tag(cr, pal::red, -1, "NEW!", false); }});
    out.push_back({"locked_pack", 120, 48, false, [](cairo_t* cr) { tag(cr, rgb(0x30305a), 1, "LOCKED", true); }});
    out.push_back({"pack_label", 192, 64, false, packLabel});
    // Both states have the same frame size, so one can replace the other without the button
    // shifting.
    out.push_back({"btn_play_pack", 144, 56, false, [](cairo_t* cr) { playPack(cr, false); }});
    out.push_back({"btn_play_pack_down", 144, 56, false, [](cairo_t* cr) { playPack(cr, true); }});
}

}  // namespace frames
}  // namespace contentgen
