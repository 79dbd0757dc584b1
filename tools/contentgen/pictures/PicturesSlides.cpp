// How-to-play slides, and the support and copyright pictures.
#include <cmath>

#include "contentgen/pictures/Pictures.h"
#include "contentgen/pictures/PicturesScene.h"
#include "contentgen/sheet/SheetFrames.h"
#include "contentgen/sheet/SheetIcons.h"
#include "contentgen/sheet/SheetPaint.h"

namespace contentgen {

using namespace paint;
namespace pal = paint::palette;

namespace {

// Draws six how-to-play cards of 600 by 800 and two 600 by 300 pictures with cairo, and hands them
// out as a table through embeddedPictures. The slide entries in the table call slideCard, which
// paints the backdrop, runs that slide's own illustration function under a rounded clip, then lays
// the badge, lettering and borders on top. Illustrations draw in whole-slide coordinates, so each
// has to keep its content between the title and the two lines of text. The drawing functions share
// nothing but the cairo context, so changes to the clip or transform sit inside a save and
// restore.
constexpr double slideW = 600, slideH = 800;

// The card every slide sits on: studio, step badge, title, and two lines of explanation.
void slideCard(cairo_t* cr, int step, const std::string& title, const std::string& line1, const std::string& line2,
               const std::function<void(cairo_t*)>& illustration) {
    const double r = 40;
    cairo_save(cr);
    roundedRect(cr, 4, 4, slideW - 8, slideH - 8, r);
    cairo_clip(cr);
    // The step number doubles as the seed for the studio backdrop.
    scene::studio(cr, slideW, slideH, slideW / 2, 380, step);
    cairo_rectangle(cr, 0, 0, slideW, 128);
    setGradient(cr, 0, 0, 0, 128, {{0, rgb(0x12022a, 0.85)}, {1, rgb(0x12022a, 0)}});
    cairo_fill(cr);
    // The shade starts at 630 but its gradient ends at 700, so both text lines, centred at 694 and
    // 744, sit on its darkest part.
    cairo_rectangle(cr, 0, 630, slideW, 170);
    setGradient(cr, 0, 630, 0, 700, {{0, rgb(0x12022a, 0)}, {1, rgb(0x12022a, 0.88)}});
    cairo_fill(cr);
    // Runs while the clip is still active, so artwork reaching past the card is cut at the rounded
    // corners. It comes after both shades, which therefore do not darken it.
    illustration(cr);
    cairo_restore(cr);

    scene::stepBadge(cr, 72, 70, 40, step);
    scene::caption(cr, title, "", 334, 70, 420, 62);
    TextStyle body{.font = Font::Futura, .size = 34, .fill = pal::white, .outline = rgb(0x12022a), .outlineWidth = 2};
    drawTextFitted(cr, line1, body, slideW / 2, 694, 540, 40);
    drawTextFitted(cr, line2, body, slideW / 2, 744, 540, 40);

    // The border is stroked after the clip is lifted. Inset by 6 and 8 wide, it covers 2 to 10
    // from the edge and so hides the clip's edge at 4.
    roundedRect(cr, 6, 6, slideW - 12, slideH - 12, r - 2);
    cairo_set_line_width(cr, 8);
    setColour(cr, pal::gold);
    cairo_stroke(cr);
    roundedRect(cr, 14, 14, slideW - 28, slideH - 28, r - 10);
    cairo_set_line_width(cr, 2);
    setColour(cr, withAlpha(pal::pink, 0.7));
    cairo_stroke(cr);
}

// A comic "BZZZ!" burst.
void zap(cairo_t* cr, double cx, double cy, double r, const std::string& text, double turn) {
    cairo_save(cr);
    // Moving the origin to the centre lets the star and the text be drawn around (0, 0) and turn
    // together.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    softShadow(cr, [&](cairo_t* c) { star(c, 0, 0, r, r * 0.62, 11); }, 0, 4, 6, rgb(0x000000, 0.5));
    star(cr, 0, 0, r, r * 0.62, 11);
    setColour(cr, pal::white);
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The path is kept for the fill that follows. The fill covers the inner half of the 6-wide
    // line, leaving 3 of white showing outside the star.
    cairo_stroke_preserve(cr);
    setRadial(cr, 0, 0, 0, r, {{0, pal::yellow}, {1, rgb(0xff8a00)}});
    cairo_fill(cr);
    drawTextFitted(cr, text,
                   {.font = Font::Impact, .size = r, .fill = pal::red, .outline = pal::white, .outlineWidth = 3,
                    .letterSpacing = 1},
                   0, 0, r * 1.3, r * 0.8);
    cairo_restore(cr);
}

void watchSlide(cairo_t* cr) {
    // phone fills these in, and the rest of the mock-up is laid out from them, so resizing the
    // phone moves its contents along.
    double sx, sy, sw, sh;
    scene::phone(cr, 70, 150, 290, 480, sx, sy, sw, sh);
    // A 16:9 picture across the full screen width; 0.5625 is 9 / 16.
    double ph = sw * 0.5625;
    scene::rainPicture(cr, sx, sy, sw, ph);
    drawFrame(cr, "time_background", sx, sy + ph, sw, sw / 10);
    cairo_save(cr);
    // The purple bar is drawn at full width and cropped to three quarters, which shows a partly
    // drained bar without squashing its artwork.
    cairo_rectangle(cr, sx, sy + ph, sw * 0.75, sw / 10);
    cairo_clip(cr);
    drawFrame(cr, "time_bar_purple", sx, sy + ph, sw, sw / 10);
    cairo_restore(cr);
    double gy = sy + ph + sw / 10;
    drawFrameSliced(cr, "silver_panel", sx, gy, sw, sy + sh - gy);
    // The button takes 70% of the smaller side of the remaining panel, so it stays square and fits
    // whether the panel is wide or tall.
    double bs = std::min(sw, sy + sh - gy) * 0.7;
    drawFrame(cr, "red_button_norm", sx + (sw - bs) / 2, gy + (sy + sh - gy - bs) / 2, bs, bs);
    cairo_save(cr);
    // These three calls mirror x about 470, turning x into 940 - x. The host is centred on 470, so
    // he stays in place while his arm swings round towards the phone on the left.
    cairo_translate(cr, 470, 0);
    cairo_scale(cr, -1, 1);
    cairo_translate(cr, -470, 0);
    scene::host(cr, 470, 640, 430, scene::Pose::Point);
    cairo_restore(cr);
}

void buzzerSlide(cairo_t* cr) {
    drawFrame(cr, "silver_panel", 80, 170, 440, 440);
    drawFrame(cr, "red_button_norm", 130, 220, 340, 340);
    scene::tapHand(cr, 330, 380, 210);
    zap(cr, 450, 200, 80, "BZZZ!", 0.2);
    // Each tuple is a centre and a size. The lambda makes its own named copies of the structured
    // bindings instead of capturing them directly.
    for (auto [x, y, s] : {std::tuple{110.0, 180.0, 18.0}, {500.0, 560.0, 22.0}, {90.0, 560.0, 14.0}})
        iconFill(cr, [x = x, y = y, s = s](cairo_t* c) { star(c, x, y, s, s * 0.3, 4); }, pal::white, 0, 0, 0);
}

void wordsSlide(cairo_t* cr) {
    // The answer bar with two words in place and two to go.
    const double ax = 40, aw = 520, ah = 60, ay = 160;
    drawFrame(cr, "time_background", ax, ay, aw, ah);
    // Four slots of 130. Each button is inset by 4 on both sides, so it is 122 wide with 8 between
    // neighbours.
    double slot = aw / 4;
    const char* placed[] = {"RAINING", "CATS"};
    for (int i = 0; i < 4; ++i) {
        double x = ax + i * slot + 4;
        if (i < 2) {
            scene::wordButton(cr, x, ay + 4, slot - 8, ah - 8, placed[i]);
        } else {
            // Drawing into a group first lets the finished button be faded as one image; the alpha
            // applies to the result, not to separate strokes.
            cairo_push_group(cr);
            drawFrame(cr, "btn_next_down", x, ay + 4, slot - 8, ah - 8);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.4);
        }
    }
    // Order matters: the loop below picks words by index. Entries 0 and 2 are the CATS and RAINING
    // already in the bar, and entry 5, AND, is the pressed one. Reordering the list means updating
    // those indices, the arrow and the hand.
    const char* words[] = {"CATS", "HATS", "RAINING", "POURING", "FROGS", "AND", "BIRDS", "DOGS", "OR"};
    const double gx = 55, gy = 270, bw = 150, bh = 86, gapX = 20, gapY = 22;
    for (int i = 0; i < 9; ++i) {
        // Column from i % 3, row from i / 3. For i = 5 that is column 2, row 1, so AND sits at x =
        // 55 + 2 * 170 = 395 and y = 270 + 108 = 378.
        double x = gx + (i % 3) * (bw + gapX), y = gy + (i / 3) * (bh + gapY);
        bool used = i == 0 || i == 2;
        if (used) {
            cairo_push_group(cr);
            scene::wordButton(cr, x, y, bw, bh, words[i]);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.25);
        } else {
            scene::wordButton(cr, x, y, bw, bh, words[i], false, i == 5);
        }
    }
    // Arrow from the pressed word, up the gap between columns, to its place in the bar.
    auto arrow = [](cairo_t* c) {
        // Fixed points that follow the grid: the start is just above AND, whose top is 378, and x
        // = 385 is the middle of the gap between columns, from 375 to 395.
        cairo_move_to(c, 440, 372);
        cairo_curve_to(c, 400, 360, 385, 330, 385, 290);
        cairo_curve_to(c, 385, 270, 372, 256, 368, 250);
    };
    // Drops any path left by earlier drawing, which the stroke would otherwise draw as well.
    cairo_new_path(cr);
    arrow(cr);
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, pal::gold);
    cairo_stroke(cr);
    // The head's tip at (364, 226) lies just under the bar, which ends at 220, and below the
    // middle of the third slot. The fill reuses the gold set for the stroke.
    cairo_move_to(cr, 364, 226);
    cairo_line_to(cr, 384, 256);
    cairo_line_to(cr, 350, 252);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The fingertip lands inside AND, which spans 395 to 545 across and 378 to 464 down.
    scene::tapHand(cr, 522, 448, 140, -0.8);
}

void clockSlide(cairo_t* cr) {
    // A stopwatch.
    const double cx = 300, cy = 330, r = 140;
    softShadow(cr, [&](cairo_t* c) { circle(c, cx, cy, r); }, 0, 8, 12, rgb(0x000000, 0.5));
    roundedRect(cr, cx - 26, cy - r - 44, 52, 40, 10);
    setGradient(cr, 0, cy - r - 44, 0, cy - r, {{0, pal::paleGold}, {1, pal::deepGold}});
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        cairo_save(cr);
        // An offset of 0.72 r each way puts the lug about 1.02 r from the centre along the
        // diagonal, right at the rim. The face is drawn afterwards and covers its inner end.
        cairo_translate(cr, cx + side * r * 0.72, cy - r * 0.72);
        cairo_rotate(cr, side * pi / 4);
        roundedRect(cr, -16, -22, 32, 30, 8);
        // Restoring before the fill is fine because cairo keeps the current path outside the saved
        // state; the path stays rotated while the transform goes back.
        cairo_restore(cr);
        setColour(cr, pal::deepGold);
        cairo_fill(cr);
    }
    glossyCircle(cr, cx, cy, r, {.body = pal::white, .rim = pal::gold, .rimWidth = 18, .shine = 0.4});
    cairo_move_to(cr, cx, cy);
    // Angles grow clockwise on screen because y points down. The wedge starts at twelve o'clock
    // and sweeps 70% of the circle, or 252 degrees. Starting the path at the centre makes it a
    // slice.
    cairo_arc(cr, cx, cy, r - 30, -pi / 2, -pi / 2 + 2 * pi * 0.7);
    cairo_close_path(cr);
    setColour(cr, withAlpha(pal::red, 0.85));
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * pi / 6;
        icons::bar(cr, cx + (r - 34) * std::cos(a), cy + (r - 34) * std::sin(a), cx + (r - 24) * std::cos(a),
                   cy + (r - 24) * std::sin(a), 6);
        setColour(cr, pal::ink);
        cairo_fill(cr);
    }
    // Same expression as the wedge's end angle, so the hand lies along its edge; change both
    // together.
    double ha = -pi / 2 + 2 * pi * 0.7;
    icons::bar(cr, cx, cy, cx + (r - 44) * std::cos(ha), cy + (r - 44) * std::sin(ha), 10);
    setColour(cr, pal::ink);
    cairo_fill(cr);
    circle(cr, cx, cy, 12);
    setColour(cr, pal::gold);
    cairo_fill(cr);

    // The draining time bar, and the prize the player is racing for.
    drawFrame(cr, "time_background", 50, 510, 500, 50);
    cairo_save(cr);
    // Shows 300 of the bar's 500 width, so 60% of the time appears to be left.
    cairo_rectangle(cr, 50, 510, 300, 50);
    cairo_clip(cr);
    drawFrame(cr, "time_bar_purple", 50, 510, 500, 50);
    cairo_restore(cr);
    drawFrameSliced(cr, "prize_fund_bar_small", 380, 380, 190, 110);
    drawTextFitted(cr, "Prize Fund", {.font = Font::Impact, .size = 26, .fill = pal::white}, 475, 412, 150, 26);
    drawFrame(cr, "icon_currency_pound", 404, 436, 36, 36);
    drawTextFitted(cr, "250", {.font = Font::Impact, .size = 44, .fill = pal::gold}, 498, 456, 110, 40);
    for (auto [x, y, s] : {std::tuple{90.0, 420.0, 34.0}, {130.0, 460.0, 26.0}, {60.0, 470.0, 22.0}})
        drawFrame(cr, "icon_currency", x - s, y - s, 2 * s, 2 * s);
    zap(cr, 470, 200, 70, "QUICK!", -0.15);
}

void hintSlide(cairo_t* cr) {
    // The hint bar over a grid row, one word lit by it.
    drawFrameSliced(cr, "btn_hint_norm", 50, 160, 500, 90);
    TextStyle t{.font = Font::Futura, .size = 40, .fill = pal::white};
    // The label's position depends on its measured width, while the coin and the price stay at
    // fixed places.
    auto hintBox = measureText("Hint?", t);
    drawText(cr, "Hint?", t, 300 - hintBox.width / 2 - 6, 204);
    drawFrame(cr, "icon_currency", 308, 186, 36, 36);
    drawText(cr, "25", t, 372, 204);
    scene::wordButton(cr, 50, 270, 160, 80, "AND");
    scene::wordButton(cr, 220, 270, 160, 80, "DOGS", true);
    scene::wordButton(cr, 390, 270, 160, 80, "BIRDS");
    for (auto [x, y, s] : {std::tuple{222.0, 268.0, 16.0}, {380.0, 276.0, 12.0}, {372.0, 352.0, 14.0}, {228.0, 350.0, 10.0}})
        iconFill(cr, [x = x, y = y, s = s](cairo_t* c) { star(c, x, y, s, s * 0.28, 4); }, pal::white, 0, 0, 0);
    // The reveal bubble.
    drawFrame(cr, "speech_bubble_purple_norm", 40, 390, 520, 238);
    // Positions inside the bubble are fractions of its 520 width from its left edge at 40, so the
    // text is centred at 196 and kept within 260.
    drawTextFitted(cr, "Reveal Answer?", {.font = Font::Impact, .size = 52, .fill = pal::white}, 40 + 520 * 0.3, 520,
                   520 * 0.5, 60);
    drawFrame(cr, "icon_currency", 40 + 520 * 0.66, 496, 46, 46);
    drawTextFitted(cr, "100", {.font = Font::Impact, .size = 50, .fill = pal::gold}, 40 + 520 * 0.82, 520, 100, 50);
}

void pyramidSlide(cairo_t* cr) {
    const int layers = 5;
    const double s = 78, top = 180;
    // Indexed by layer from the top down, so it needs one entry for each layer.
    const char* prizes[] = {"2400", "1200", "600", "300", "150"};
    for (int layer = 0; layer < layers; ++layer) {
        double y = top + layer * s * 0.98;
        int boxes = layer + 1;
        // Centres each row on x = 230. The bottom row has 5 boxes, so it starts at 230 - 195 = 35
        // and ends at 425, clear of the prize column at 470.
        double x0 = 230 - boxes * s / 2;
        cairo_rectangle(cr, 20, y + s * 0.12, 560, s * 0.76);
        setColour(cr, rgb(0xffffff, 0.18));
        cairo_fill(cr);
        for (int b = 0; b < boxes; ++b) {
            // The bottom layer is open and one of its boxes chosen; the layers above wait.
            const char* face = layer < layers - 1 ? "btn_pyramid_inactive"
                               : b == 2           ? "btn_pyramid_highlight"
                                                  : "btn_pyramid_active";
            // Faces are drawn at 110% of the cell, shifted back by 5%, so they stay centred in it
            // and overlap their neighbours slightly.
            drawFrame(cr, face, x0 + b * s - s * 0.05, y - s * 0.05, s * 1.1, s * 1.1);
            if (layer == layers - 1)
                drawTextFitted(cr, std::to_string(b + 1),
                               {.font = Font::Impact, .size = 40, .fill = rgb(0xffcc00), .outline = pal::ink, .outlineWidth = 2},
                               x0 + b * s + s / 2, y + s / 2, s * 0.6, s * 0.5);
        }
        drawFrame(cr, "icon_currency_pound", 470, y + s * 0.26, s * 0.42, s * 0.42);
        drawTextFitted(cr, prizes[layer],
                       {.font = Font::Impact, .size = 44, .fill = rgb(0xfae445), .outline = pal::ink, .outlineWidth = 2},
                       535, y + s * 0.48, 80, 42);
    }
    // The crown on the summit.
    iconFill(cr, [](cairo_t* c) { star(c, 230, 150, 34, 15, 5); }, pal::gold, 3, 4, 0.5);
}

void supportPicture(cairo_t* cr) {
    const double w = 600, h = 300;
    cairo_save(cr);
    roundedRect(cr, 0, 0, w, h, 30);
    cairo_clip(cr);
    scene::studio(cr, w, h, 160, 150, 9);
    // The base line at 318 is below the 300-high picture, so the clip cuts the host off at the
    // bottom edge.
    scene::host(cr, 170, 318, 300, scene::Pose::Wave, true);
    cairo_restore(cr);
    // A speech bubble with the offer of help.
    auto bubble = [](cairo_t* c) {
        roundedRect(c, 300, 40, 270, 150, 40);
        cairo_move_to(c, 322, 176);
        cairo_line_to(c, 262, 238);
        cairo_line_to(c, 380, 176);
        cairo_close_path(c);
    };
    softShadow(cr, bubble, 0, 5, 8, rgb(0x000000, 0.5));
    cairo_new_path(cr);
    bubble(cr);
    cairo_set_line_width(cr, 10);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, pal::gold);
    cairo_stroke_preserve(cr);
    setColour(cr, pal::white);
    cairo_fill(cr);
    drawTextFitted(cr, "NEED A HAND?",
                   {.font = Font::Impact, .size = 60, .fill = pal::magenta, .outline = pal::white, .outlineWidth = 1,
                    .letterSpacing = 2},
                   435, 92, 230, 56);
    drawTextFitted(cr, "We're here to help!", {.font = Font::Futura, .size = 30, .fill = pal::deepPurple}, 435, 148, 230,
                   34);
    // A letter on its way.
    cairo_save(cr);
    // The letter is drawn around its own centre, so the small rotation tilts it in place.
    cairo_translate(cr, 520, 240);
    cairo_rotate(cr, 0.12);
    softShadow(cr, [](cairo_t* c) { roundedRect(c, -48, -32, 96, 64, 8); }, 0, 4, 6, rgb(0x000000, 0.5));
    roundedRect(cr, -48, -32, 96, 64, 8);
    setColour(cr, pal::white);
    cairo_fill(cr);
    cairo_move_to(cr, -44, -28);
    cairo_line_to(cr, 0, 6);
    cairo_line_to(cr, 44, -28);
    cairo_set_line_width(cr, 5);
    setColour(cr, pal::blue);
    cairo_stroke(cr);
    cairo_restore(cr);
    roundedRect(cr, 4, 4, w - 8, h - 8, 27);
    cairo_set_line_width(cr, 8);
    setColour(cr, pal::gold);
    cairo_stroke(cr);
}

void copyrightPicture(cairo_t* cr) {
    const double w = 600, h = 300;
    cairo_save(cr);
    roundedRect(cr, 0, 0, w, h, 30);
    cairo_clip(cr);
    scene::studio(cr, w, h, w / 2, h * 0.45, 11);
    scene::curtains(cr, w, h, 90);
    scene::bulbRow(cr, 120, 480, h - 22, 11, 6);
    cairo_restore(cr);
    cairo_save(cr);
    // A 380-wide logo starting at 110 leaves 110 on the other side too, so it is centred in 600.
    cairo_translate(cr, 110, 44);
    drawLogo(cr, 380, 190);
    cairo_restore(cr);
    roundedRect(cr, 4, 4, w - 8, h - 8, 27);
    cairo_set_line_width(cr, 8);
    setColour(cr, pal::gold);
    cairo_stroke(cr);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The sizes here repeat those used inside the drawing functions, such as slideW and
// slideH, and must be changed along with them.
const std::vector<PictureArt>& embeddedPictures() {
    static const std::vector<PictureArt> all = {
        {"about1", 600, 800,
         [](cairo_t* cr) {
             slideCard(cr, 1, "WATCH THE PICTURE", "Each picture acts out a saying.", "Watch closely: what is it saying?",
                       watchSlide);
         }},
        {"about2", 600, 800,
         [](cairo_t* cr) {
             slideCard(cr, 2, "PRESS THE BUZZER", "Got it? Hit the big red buzzer", "to uncover the word buttons.",
                       buzzerSlide);
         }},
        {"about3", 600, 800,
         [](cairo_t* cr) {
             slideCard(cr, 3, "TAP THE WORDS", "Tap the words in the right order", "to build the saying in the bar.",
                       wordsSlide);
         }},
        {"about4", 600, 800,
         [](cairo_t* cr) {
             slideCard(cr, 4, "BEAT THE CLOCK", "Answer before the time runs out:", "the quicker you are, the more you win!",
                       clockSlide);
         }},
        {"about5", 600, 800,
         [](cairo_t* cr) {
             slideCard(cr, 5, "HINTS AND REVEALS", "Stuck? Spend coins on a hint,", "or reveal the whole answer.",
                       hintSlide);
         }},
        {"about6", 600, 800,
         [](cairo_t* cr) {
             slideCard(cr, 6, "CLIMB THE PYRAMID", "Clear the rounds, then climb the", "final pyramid for the top prize!",
                       pyramidSlide);
         }},
        {"about_support_image", 600, 300, supportPicture},
        {"copyright", 600, 300, copyrightPicture},
    };
    return all;
}

}  // namespace contentgen
