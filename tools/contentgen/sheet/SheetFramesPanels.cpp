// Message boxes, stretchable panels and bars, word buttons and long buttons.
#include <cmath>

#include "contentgen/sheet/SheetFrames.h"
#include "contentgen/sheet/SheetIcons.h"
#include "contentgen/sheet/SheetPaint.h"

namespace contentgen {

using namespace paint;
namespace pal = paint::palette;

namespace {

// A word button of the grid: normal, lit by a hint, or pressed.
enum class WordLook { Normal, Lit, Pressed };

// Lit and Normal share one outline, while Pressed drops 2 pixels and has neither shadow nor glow.
// The shadow or glow is painted first so that the button covers its middle and only the surround
// shows.
void drawWordButton(cairo_t* cr, double w, double h, WordLook look) {
    // The radius is capped at half the body height so that the corners cannot overlap. At h 80 the
    // limit is 36 and 22 is used; at h 40 it would be 16. Both arguments must be doubles, or
    // std::min cannot deduce its type.
    const double m = 4, r = std::min(22.0, (h - 2 * m) / 2);
    // The body is raised 2 pixels within its margins. At h 80 it covers y 2 to 74 and leaves 6
    // pixels below for the shadow.
    double x = m, y = m - 2, bw = w - 2 * m, bh = h - 2 * m;
    auto shape = [&](cairo_t* c) { roundedRect(c, x, y, bw, bh, r); };
    switch (look) {
    case WordLook::Normal:
        softShadow(cr, shape, 0, 3, 5, rgb(0x000000, 0.45));
        glossyRect(cr, x, y, bw, bh, {.body = pal::blue, .rim = rgb(0x0a2a8a), .rimWidth = 4, .radius = r});
        break;
    case WordLook::Lit:
        glow(cr, shape, 8, rgb(0xffe45c, 0.95), 2);
        glossyRect(cr, x, y, bw, bh, {.body = rgb(0x23b4ff), .rim = pal::gold, .rimWidth = 5, .radius = r, .shine = 0.65});
        break;
    case WordLook::Pressed:
        glossyRect(cr, x, y + 2, bw, bh,
                   {.body = rgb(0x0c3fb8), .rim = rgb(0x79d3ff), .rimWidth = 4, .radius = r, .shine = 0.3,
                    .pressed = true});
        break;
    }
}

// A glossy long button (blue unless red) with no label.
void drawLongButton(cairo_t* cr, double w, double h, bool red, bool pressed) {
    // At h 88 the body is 76 high with a radius of 38, so the ends are half circles. Normal covers
    // y 4 to 80 and pressed y 7 to 83.
    const double m = 4, bh = h - 12, r = bh / 2;
    Colour body = red ? pal::red : pal::blue;
    if (!pressed)
        softShadow(cr, [&](cairo_t* c) { roundedRect(c, m, m, w - 2 * m, bh, r); }, 0, 4, 6, rgb(0x000000, 0.5));
    glossyRect(cr, m, m + (pressed ? 3 : 0), w - 2 * m, bh,
               {.body = pressed ? darker(body, 0.22) : body, .rim = pal::gold, .rimWidth = 5, .radius = r,
                .pressed = pressed});
}

}  // namespace

namespace frames {

namespace {

// The panel fills the whole 256-pixel frame and has no shadow. The pink line is 2 wide and centred
// 11 pixels in, so it covers pixels 10 to 12, clear of the 6-pixel rim.
void messagePanel(cairo_t* cr) {
    const double s = 256;
    glossyRect(cr, 0, 0, s, s, {.body = rgb(0x2a0b5e), .rim = pal::gold, .rimWidth = 6, .radius = 40, .shine = 0.2, .shineEnd = 0});
    roundedRect(cr, 11, 11, s - 22, s - 22, 31);
    cairo_set_line_width(cr, 2);
    setColour(cr, withAlpha(pal::pink, 0.55));
    cairo_stroke(cr);
}

// The bottom bar of a message box: drawn as the left half (a right half is its mirror) or
// as one full-width button.
void popupButton(cairo_t* cr, double w, double h, bool full, bool pressed) {
    const double rim = 6, corner = 40;
    Colour body = pressed ? darker(pal::magenta, 0.25) : pal::magenta;
    // The top corners stay square and the bottom left is rounded in both forms. The bottom right
    // is rounded only on the full button, because on the half that side is the seam with its
    // mirror image.
    double br = full ? corner : 0;
    roundedRect(cr, 0, 0, w, h, 0, 0, br, corner);
    // The colour is constant from 0.34 to 0.66, so the rows around the centre are alike and can be
    // stretched without altering the shading at top and bottom.
    setGradient(cr, 0, 0, 0, h, {{0, pal::gold}, {0.66, pal::gold}, {1, darker(pal::gold, 0.3)}});
    cairo_fill(cr);
    // The half lets its body run to the frame edge, with no gold between it and its mirror. At w
    // 192 the body is 186 wide and ends at 192; the full button at w 256 has 244 and ends at 250,
    // leaving a 6-pixel rim.
    double right = full ? w - rim : w;
    double bodyW = right - rim, bodyH = h - 4 - rim;
    roundedRect(cr, rim, 4, bodyW, bodyH, 0, 0, full ? corner - rim : 0, corner - rim);
    // Pressing reverses the light: the top becomes darker than the body and the bottom slightly
    // lighter, which makes the face look hollow.
    Colour top = pressed ? darker(body, 0.12) : lighter(body, 0.25);
    Colour bottom = pressed ? lighter(body, 0.05) : darker(body, 0.3);
    setGradient(cr, 0, 4, 0, 4 + bodyH, {{0, top}, {0.34, body}, {0.66, body}, {1, bottom}});
    cairo_fill(cr);
    double shine = pressed ? 0.15 : 0.4;
    // The shine fades to nothing at 30 percent of the body height, before the flat part of the
    // gradient begins at 34 percent. A plain rectangle is enough, as the top corners are square.
    cairo_rectangle(cr, rim, 4, bodyW, bodyH * 0.3);
    setGradient(cr, 0, 4, 0, 4 + bodyH * 0.3, {{0, rgb(0xffffff, shine)}, {1, rgb(0xffffff, 0)}});
    cairo_fill(cr);
    // Mirroring doubles this 2-pixel strip into a 4-pixel dividing line between the two halves.
    if (!full) {
        cairo_rectangle(cr, w - 2, 4, 2, bodyH);
        setColour(cr, rgb(0x3a0020, 0.6));
        cairo_fill(cr);
    }
}

// Spokes reach from 20 to 38 pixels out, and the round caps add 4.5, so they end 5.5 pixels inside
// the 96-pixel frame.
void spinner(cairo_t* cr) {
    const double c = 48;
    const int spokes = 12;
    for (int i = 0; i < spokes; ++i) {
        double a = i * 2 * 3.14159265358979323846 / spokes;
        // Opacity climbs from 0.15 on the first spoke to 1 on the last; spoke 3 gets about 0.38.
        // Dividing by spokes - 1 makes the last one fully opaque, and the cast avoids integer
        // division. The brightest spoke ends up next to the faintest, which marks the head of the
        // trail.
        double alpha = 0.15 + 0.85 * double(i) / (spokes - 1);
        double x0 = c + 20 * std::cos(a), y0 = c + 20 * std::sin(a);
        double x1 = c + 38 * std::cos(a), y1 = c + 38 * std::sin(a);
        // The shadow is scaled by the same alpha, so a faint spoke does not stand on a dark
        // shadow.
        softShadow(cr, [&](cairo_t* k) { icons::bar(k, x0, y0, x1, y1, 9); }, 0, 2, 3, rgb(0x000000, 0.3 * alpha));
        icons::bar(cr, x0, y0, x1, y1, 9);
        setColour(cr, withAlpha(mix(pal::gold, pal::paleGold, alpha), alpha));
        cairo_fill(cr);
    }
}

// A gold frame whose rounded inner edge matches the mask of the picture under it.
void pictureFrame(cairo_t* cr) {
    const double s = 128, border = 10;
    roundedRect(cr, 0, 0, s, s, 44);
    // Starts the inner outline separately, so that no line joins it to the outer one.
    cairo_new_sub_path(cr);
    cairo_save(cr);
    // Mirroring the context makes the inner rectangle wind the opposite way, and the default
    // winding rule then leaves it open as a hole. The shape is symmetrical, so it still covers 10
    // to 118. Restoring the context does not discard the path, and it puts the gradient back in
    // normal coordinates.
    cairo_translate(cr, s, 0);
    cairo_scale(cr, -1, 1);
    roundedRect(cr, border, border, s - 2 * border, s - 2 * border, 38);
    cairo_restore(cr);
    setGradient(cr, 0, 0, 0, s, {{0, rgb(0xfff0a0)}, {0.34, pal::gold}, {0.66, pal::gold}, {1, pal::deepGold}});
    cairo_fill(cr);
    // This line is centred 9 pixels in and 2 wide, so it darkens the gold from 8 to 10 and stops
    // right at the opening.
    roundedRect(cr, border - 1, border - 1, s - 2 * border + 2, s - 2 * border + 2, 39);
    cairo_set_line_width(cr, 2);
    setColour(cr, rgb(0x7a3d00, 0.8));
    cairo_stroke(cr);
    roundedRect(cr, 1.5, 1.5, s - 3, s - 3, 42.5);
    cairo_set_line_width(cr, 2);
    setColour(cr, rgb(0x7a3d00, 0.6));
    cairo_stroke(cr);
}

void silverPanel(cairo_t* cr) {
    const double s = 256;
    roundedRect(cr, 0, 0, s, s, 28);
    setGradient(cr, 0, 0, 0, s, {{0, rgb(0x9aa1b0)}, {0.34, rgb(0x7d8494)}, {0.66, rgb(0x7d8494)}, {1, rgb(0x4b5161)}});
    cairo_fill(cr);
    // A lighter plate laid 6 pixels inside the dark one leaves the latter visible as an edge. Both
    // gradients are flat from 0.34 to 0.66, which keeps the middle rows plain.
    roundedRect(cr, 6, 6, s - 12, s - 12, 22);
    setGradient(cr, 0, 6, 0, s - 6,
                {{0, rgb(0xffffff)}, {0.12, rgb(0xeef0f5)}, {0.34, pal::silver}, {0.66, pal::silver},
                 {0.9, rgb(0xb3b9c6)}, {1, rgb(0x9aa1b0)}});
    cairo_fill(cr);
    roundedRect(cr, 12, 12, s - 24, s - 24, 16);
    cairo_set_line_width(cr, 2);
    setColour(cr, rgb(0xffffff, 0.7));
    cairo_stroke(cr);
    // The first element names the pair type, which lets the others be bare braces. The rivets sit
    // 24 pixels in from the corners, away from the centre row and column.
    for (auto [x, y] : {std::pair{24.0, 24.0}, {s - 24, 24.0}, {24.0, s - 24}, {s - 24, s - 24}}) {
        circle(cr, x, y + 1, 6);
        setColour(cr, rgb(0x000000, 0.3));
        cairo_fill(cr);
        circle(cr, x, y, 6);
        // The highlight is centred 2 pixels up and left of the rivet, so the light seems to come
        // from the top left.
        setRadial(cr, x - 2, y - 2, 0, 7, {{0, rgb(0xffffff)}, {1, rgb(0x8a90a0)}});
        cairo_fill(cr);
    }
}

// Dark panel in a gold rim that carries white amounts.
void prizeBar(cairo_t* cr, double w, double h, double radius) {
    // The radius must stay above 8, because the inner line uses radius - 8: 28 for the large bar
    // and 20 for the small one.
    glossyRect(cr, 0, 0, w, h, {.body = rgb(0x22085a), .rim = pal::gold, .rimWidth = 6, .radius = radius, .shine = 0.3, .shineEnd = 0});
    roundedRect(cr, 10, 10, w - 20, h - 20, radius - 8);
    cairo_set_line_width(cr, 2);
    setColour(cr, withAlpha(pal::pink, 0.6));
    cairo_stroke(cr);
}

void hintBar(cairo_t* cr) {
    const double w = 192, h = 80, m = 4;
    softShadow(cr, [&](cairo_t* c) { roundedRect(c, m, m - 2, w - 2 * m, h - 2 * m, 22); }, 0, 3, 5,
               rgb(0x000000, 0.45));
    glossyRect(cr, m, m - 2, w - 2 * m, h - 2 * m, {.body = pal::magenta, .rim = pal::gold, .rimWidth = 4, .radius = 22});
    // Sparkles stay in the top corner: the centre row and column must stay plain to stretch.
    iconFill(cr, [](cairo_t* c) { star(c, 26, 19, 10, 2.6, 4); }, pal::paleGold, 1, 2, 0.4);
    iconFill(cr, [](cairo_t* c) { star(c, 42, 12, 5, 1.4, 4); }, pal::white, 0, 0, 0);
}

}  // namespace

// The order is _norm before _down for the paired names. A drawing function receives only the cairo
// context, so the width and height passed to it must repeat those of its entry.
void addPanels(std::vector<FrameArt>& out) {
    out.push_back({"message_popup", 256, 256, true, messagePanel});
    for (bool pressed : {false, true}) {
        std::string state = pressed ? "_down" : "_norm";
        out.push_back({"btn_message_popup" + state, 192, 128, true,
                       [pressed](cairo_t* cr) { popupButton(cr, 192, 128, false, pressed); }});
        out.push_back({"btn_message_popup_full" + state, 256, 128, true,
                       [pressed](cairo_t* cr) { popupButton(cr, 256, 128, true, pressed); }});
        out.push_back({"btn_next_long" + state, 400, 88, false,
                       [pressed](cairo_t* cr) { drawLongButton(cr, 400, 88, false, pressed); }});
    }
    out.push_back({"btn_red_long_norm", 400, 88, false, [](cairo_t* cr) { drawLongButton(cr, 400, 88, true, false); }});
    out.push_back({"loading_spinner", 96, 96, false, spinner});
    out.push_back({"message_popup_frame", 128, 128, true, pictureFrame});
    out.push_back({"silver_panel", 256, 256, true, silverPanel});
    out.push_back({"prize_fund_bar", 192, 96, true, [](cairo_t* cr) { prizeBar(cr, 192, 96, 36); }});
    out.push_back({"prize_fund_bar_small", 192, 128, true, [](cairo_t* cr) { prizeBar(cr, 192, 128, 28); }});
    out.push_back({"btn_next_norm", 192, 80, true, [](cairo_t* cr) { drawWordButton(cr, 192, 80, WordLook::Normal); }});
    out.push_back({"btn_next_highlight", 192, 80, true, [](cairo_t* cr) { drawWordButton(cr, 192, 80, WordLook::Lit); }});
    out.push_back({"btn_next_down", 192, 80, true, [](cairo_t* cr) { drawWordButton(cr, 192, 80, WordLook::Pressed); }});
    out.push_back({"btn_hint_norm", 192, 80, true, hintBar});
}

}  // namespace frames
}  // namespace contentgen
