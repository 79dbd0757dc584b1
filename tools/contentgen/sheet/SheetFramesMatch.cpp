// The two-player match: VS sign, rays, the VS bar and its frame, trophies, win and lose banners.
#include <cmath>

#include "contentgen/sheet/SheetFrames.h"
#include "contentgen/sheet/SheetIcons.h"
#include "contentgen/sheet/SheetPaint.h"

namespace contentgen::frames {

using namespace paint;
namespace pal = paint::palette;

namespace {

// The turn of pi / points is half the step between two neighbouring points. Anything meant to lie
// exactly under a burst, such as a shadow, must use the same radii, point count and turn.
void burst(cairo_t* cr, double cx, double cy, double outer, double inner, int points, Colour a, Colour b) {
    star(cr, cx, cy, outer, inner, points, pi / points);
    setRadial(cr, cx, cy, inner * 0.3, outer, {{0, a}, {1, b}});
    cairo_fill(cr);
}

void vsSign(cairo_t* cr) {
    const double w = 160, h = 128;
    // Repeats the outer burst's shape by hand: 62, 40, 12 points and pi / 12. Change these
    // together with the next call or the shadow no longer matches.
    softShadow(cr, [&](cairo_t* c) { star(c, w / 2, h / 2, 62, 40, 12, pi / 12); }, 0, 4, 6, rgb(0x000000, 0.5));
    burst(cr, w / 2, h / 2, 62, 40, 12, rgb(0xffe03a), rgb(0xff5a00));
    burst(cr, w / 2, h / 2, 50, 34, 12, pal::red, pal::deepRed);
    TextStyle st{.font = Font::Impact, .size = 96, .fill = pal::white, .outline = pal::white, .outlineWidth = 9,
                 .letterSpacing = 2};
    // The lettering is drawn twice in the same place. This pass lays down white with an outline of
    // 9; the second covers it with a gradient face and a dark outline of 5, leaving white around
    // the letters.
    drawTextFitted(cr, "VS", st, w / 2, h / 2, 118, 84);
    st.fill = rgb(0xfff6c0);
    st.fill2 = rgb(0xffa800);
    st.gradient = true;
    st.outline = rgb(0x5a1000);
    st.outlineWidth = 5;
    drawTextFitted(cr, "VS", st, w / 2, h / 2, 118, 84);
}

void rays(cairo_t* cr) {
    const double s = 256, c = s / 2;
    const int n = 18;
    for (int i = 0; i < n; ++i) {
        // With 18 rays each wedge spans pi / 18, or 10 degrees, followed by an equal gap. The
        // offset of 5 degrees centres the first ray on angle 0, from -5 to 5.
        double a0 = i * 2 * pi / n - pi / (2 * n);
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, c - 2, a0, a0 + pi / n);
        cairo_close_path(cr);
    }
    // All wedges are in one path and share one gradient, which fades to nothing at radius 126,
    // where the arcs end, so the rays have no visible rim.
    setRadial(cr, c, c, 0, c - 2,
              {{0, rgb(0xfffbe0, 0.95)}, {0.35, rgb(0xffd23f, 0.75)}, {0.75, rgb(0xffb000, 0.3)}, {1, rgb(0xffb000, 0)}});
    cairo_fill(cr);
    circle(cr, c, c, c * 0.45);
    setRadial(cr, c, c, 0, c * 0.45, {{0, rgb(0xffffff, 0.8)}, {1, rgb(0xfff3a0, 0)}});
    cairo_fill(cr);
}

// Half of the VS bar: the outer end rounded, the inner end square against the centre line.
void vsHalf(cairo_t* cr, Colour body, bool left) {
    const double w = 192, h = 48, r = 14;
    double tl = left ? r : 0, tr = left ? 0 : r;
    roundedRect(cr, 0, 0, w, h, tl, tr, tr, tl);
    setGradient(cr, 0, 0, 0, h, {{0, lighter(body, 0.35)}, {0.45, body}, {1, darker(body, 0.4)}});
    cairo_fill(cr);
    // The shine starts 8 in from the rounded outer end and runs right up to the square inner end:
    // 8 to 192 on the left half, 0 to 184 on the right. The two shines therefore meet when the
    // halves stand side by side.
    roundedRect(cr, left ? 8 : 0, 6, w - 8, h * 0.32, left ? 8 : 0, left ? 0 : 8, 4, 4);
    setGradient(cr, 0, 6, 0, 6 + h * 0.32, {{0, rgb(0xffffff, 0.5)}, {1, rgb(0xffffff, 0.05)}});
    cairo_fill(cr);
}

void vsFrame(cairo_t* cr) {
    const double w = 384, h = 48, r = 14, b = 5;
    roundedRect(cr, 0, 0, w, h, r);
    cairo_save(cr);
    // Mirroring about the frame's width puts the inner rectangle back on the same spot but
    // reverses its direction. Under cairo's default winding rule the two outlines then cancel
    // inside, which leaves the hole for the bar. The path survives the restore.
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
    roundedRect(cr, b, b, w - 2 * b, h - 2 * b, r - b);
    cairo_restore(cr);
    // The frame is nine-sliced through row 48 / 2 - 1 = 23, which has to be uniform. The flat gold
    // from 0.34 to 0.66 covers about rows 16 to 32, so keep the middle stops equal.
    setGradient(cr, 0, 0, 0, h, {{0, pal::paleGold}, {0.34, pal::gold}, {0.66, pal::gold}, {1, pal::deepGold}});
    cairo_fill(cr);
    roundedRect(cr, b - 0.5, b - 0.5, w - 2 * b + 1, h - 2 * b + 1, r - b + 0.5);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, rgb(0x7a3d00, 0.8));
    cairo_stroke(cr);
}

void banner(cairo_t* cr, const std::string& text, bool win) {
    const double w = 384, h = 128;
    if (win) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // Turns the unit circle into an ellipse with half-axes of 190 and 60, which just fits the
        // 384 x 128 frame. The gradient is set in the same scaled space, so it follows the
        // ellipse, and the fill must come before the restore.
        cairo_scale(cr, 190, 60);
        circle(cr, 0, 0, 1);
        setRadial(cr, 0, 0, 0, 1, {{0, rgb(0xfff3a0, 0.7)}, {1, rgb(0xffa800, 0)}});
        cairo_fill(cr);
        cairo_restore(cr);
        for (auto [x, y, r] : {std::tuple{24.0, 30.0, 14.0}, {360.0, 34.0, 16.0}, {40.0, 100.0, 10.0}, {348.0, 98.0, 11.0}})
            iconFill(cr, [x = x, y = y, r = r](cairo_t* c) { star(c, x, y, r, r * 0.42, 5); }, pal::gold, 2, 2, 0.4);
    }
    TextStyle st{.font = Font::Impact, .size = 110, .fill = pal::white, .outline = pal::white, .outlineWidth = 9,
                 .shadow = rgb(0x000000, 0.5), .shadowDy = 7, .letterSpacing = 3};
    drawTextFitted(cr, text, st, w / 2, h / 2, 320, 108);
    st.shadowDy = 0;
    st.gradient = true;
    st.outlineWidth = 5;
    if (win) {
        st.fill = rgb(0xfff6c0);
        st.fill2 = rgb(0xffa800);
        st.outline = rgb(0x7a2000);
    } else {
        st.fill = rgb(0xd8e4ff);
        st.fill2 = rgb(0x5a6aa8);
        st.outline = rgb(0x141a45);
    }
    // The coloured face goes over the white one, raised by 3.5, half the first pass's shadow
    // offset of 7, and fitted to a box 8 smaller each way.
    drawTextFitted(cr, text, st, w / 2, h / 2 - 3.5, 320 - 8, 100);
}

}  // namespace

// The sizes given here must agree with the constants inside the drawing functions, which don't
// receive them. Order is free, since the catalogue is sorted later, but a name may not repeat one
// from another family.
void addMatch(std::vector<FrameArt>& out) {
    out.push_back({"text_vs", 160, 128, false, vsSign});
    out.push_back({"image_rays", 256, 256, false, rays});
    out.push_back({"vs_bar_red", 192, 48, false, [](cairo_t* cr) { vsHalf(cr, pal::red, true); }});
    out.push_back({"vs_bar_blue", 192, 48, false, [](cairo_t* cr) { vsHalf(cr, pal::blue, false); }});
    out.push_back({"vs_bar_frame", 384, 48, true, vsFrame});
    out.push_back({"icon_trophy_vs", 48, 48, false, [](cairo_t* cr) { icons::trophyGold(cr, 24, 23, 20); }});
    out.push_back({"icon_trophy", 112, 128, false, [](cairo_t* cr) {
                       for (auto [x, y, r] : {std::tuple{14.0, 24.0, 9.0}, {98.0, 16.0, 11.0}, {100.0, 92.0, 7.0}})
                           iconFill(cr, [x = x, y = y, r = r](cairo_t* c) { star(c, x, y, r, r * 0.3, 4); }, pal::paleGold, 0, 0, 0);
                       // The trophy comes last so that it covers any sparkle reaching under it.
                       icons::trophyGold(cr, 56, 66, 52);
                   }});
    out.push_back({"text_win", 384, 128, false, [](cairo_t* cr) { banner(cr, "YOU WIN!", true); }});
    out.push_back({"text_lose", 384, 128, false, [](cairo_t* cr) { banner(cr, "YOU LOSE", false); }});
}

}  // namespace contentgen::frames
