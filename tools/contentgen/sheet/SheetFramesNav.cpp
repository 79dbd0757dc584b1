// Round navigation buttons, settings tiles and their icons, amount icons and the balance pill.
#include "contentgen/sheet/SheetFrames.h"
#include "contentgen/sheet/SheetIcons.h"
#include "contentgen/sheet/SheetPaint.h"

namespace contentgen::frames {

using namespace paint;
namespace pal = paint::palette;

namespace {

using IconFn = void (*)(cairo_t*, double, double, double);

// A round glossy button with a white glyph; pressed sinks into its shadow.
void roundButton(cairo_t* cr, double s, Colour body, IconFn icon, bool pressed) {
    // All measures scale with s. In a 96-pixel frame the radius is 42.24 and the centre sits at y
    // 45.12, slightly above the middle, which leaves room for the shadow underneath. Pressing
    // lowers the centre by 2.4 to 47.52.
    double cx = s / 2, r = s * 0.44;
    double cy = s * 0.47 + (pressed ? s * 0.025 : 0);
    if (!pressed)
        softShadow(cr, [&](cairo_t* c) { circle(c, cx, cy, r); }, 0, s * 0.03, s * 0.05, rgb(0x000000, 0.5));
    glossyCircle(cr, cx, cy, r,
                 {.body = pressed ? darker(body, 0.2) : body, .rim = pal::gold, .rimWidth = s * 0.065, .shine = 0.5,
                  .pressed = pressed});
    // The glyph takes its size from the disc, about 23.7 for a 96-pixel frame, and shares the
    // shifted cy, so both sink together.
    double ir = r * 0.56;
    iconFill(cr, [&](cairo_t* c) { icon(c, cx, cy, ir); }, pressed ? rgb(0xe8e8ff) : pal::white, s * 0.025,
             s * 0.03, 0.5);
}

// Queues the _norm entry and then the _down entry for one button. The lambda is stored and runs
// after this function has returned, so it copies body, icon and pressed; references to them would
// dangle. The 96 given to roundButton has to match the frame size beside it.
void addRound(std::vector<FrameArt>& out, const std::string& base, Colour body, IconFn icon) {
    for (bool pressed : {false, true})
        out.push_back({base + (pressed ? "_down" : "_norm"), 96, 96, false,
                       [=](cairo_t* cr) { roundButton(cr, 96, body, icon, pressed); }});
}

// The body is 76 high with a radius of 38, so its ends are full half circles; deriving both from h
// keeps them so if the height changes.
void passButton(cairo_t* cr) {
    const double w = 208, h = 88;
    softShadow(cr, [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 12, (h - 12) / 2); }, 0, 4, 6,
               rgb(0x000000, 0.45));
    glossyRect(cr, 4, 4, w - 8, h - 12, {.body = pal::magenta, .rim = pal::gold, .rimWidth = 6, .radius = (h - 12) / 2});
    // Skip chevrons at the far end, clear of the centred label.
    for (int i = 0; i < 2; ++i) {
        // The two chevrons start at x 162 and 176. The second one's tip reaches 190, still inside
        // the body, which ends at 204.
        double x = w - 46 + i * 14;
        iconFill(cr,
                 [&](cairo_t* c) {
                     // The outline goes down the right-hand edge and comes back 6 pixels further
                     // left, giving a bent stripe of constant horizontal width.
                     cairo_move_to(c, x, h / 2 - 18);
                     cairo_line_to(c, x + 14, h / 2 - 4);
                     cairo_line_to(c, x, h / 2 + 10);
                     cairo_line_to(c, x - 6, h / 2 + 10);
                     cairo_line_to(c, x + 8, h / 2 - 4);
                     cairo_line_to(c, x - 6, h / 2 - 18);
                     cairo_close_path(c);
                 },
                 rgb(0xffffff, 0.85), 2, 2, 0.4);
    }
}

// A tall tile whose icon and label are laid on by the game.
void settingsTile(cairo_t* cr, double w, double h, Colour body, bool pressed) {
    // A pressed tile moves down 3 pixels and loses its shadow. With h at 208 its lower edge goes
    // from 200 to 203, so it stays within the frame.
    double dy = pressed ? 3 : 0;
    if (!pressed)
        softShadow(cr, [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 12, 26); }, 0, 4, 8, rgb(0x000000, 0.5));
    glossyRect(cr, 4, 4 + dy, w - 8, h - 12,
               {.body = pressed ? darker(body, 0.22) : body, .rim = pal::gold, .rimWidth = 6, .radius = 26,
                .shine = 0.45, .pressed = pressed});
}

// Draws into an 80 by 80 frame, centred at 40. The slash has to come after the glyph, since it is
// painted over it.
void toggleIcon(cairo_t* cr, IconFn icon, bool on) {
    const double c = 40, r = 30;
    Colour fill = on ? pal::white : rgb(0xb9b2d6);
    iconFill(cr, [&](cairo_t* k) { icon(k, c, c, r); }, fill, 3, 3, 0.5);
    if (!on) icons::offSlash(cr, c, c, r);
}

// IconFn has no room for the speaker's extra waves argument, so this wrapper fixes it to true and
// gives the speaker the signature that toggleIcon expects.
void speakerWaves(cairo_t* cr, double cx, double cy, double r) { icons::speaker(cr, cx, cy, r, true); }

void poundIcon(cairo_t* cr) {
    drawTextFitted(cr, "£",
                   {.font = Font::Impact, .size = 80, .fill = rgb(0xfff3b0), .fill2 = rgb(0xe09a00), .gradient = true,
                    .outline = rgb(0x5a2a00), .outlineWidth = 5, .shadow = rgb(0x000000, 0.35), .shadowDy = 3},
                   32, 32, 60, 62);
}

// The pill spans y 6 to 80, so its middle is 43, the same as the coin's h / 2 - 1. The coin covers
// x 14 to 74 and leaves the rest of the pill empty.
void storePill(cairo_t* cr) {
    const double w = 240, h = 88;
    softShadow(cr, [&](cairo_t* c) { roundedRect(c, 4, 6, w - 8, h - 14, (h - 14) / 2); }, 0, 3, 6,
               rgb(0x000000, 0.5));
    glossyRect(cr, 4, 6, w - 8, h - 14,
               {.body = pal::deepPurple, .rim = pal::gold, .rimWidth = 5, .radius = (h - 14) / 2, .shine = 0.3, .shineEnd = 0});
    icons::coin(cr, 44, h / 2 - 1, 30);
}

}  // namespace

// Appends to out and keeps what is already there. Nothing is painted here: an entry holds a name,
// a size and a function that draws later. Sizes are repeated inside the drawing code, so the two
// must be changed together.
void addNavigation(std::vector<FrameArt>& out) {
    addRound(out, "btn_settings", pal::blue, icons::gear);
    addRound(out, "btn_about", pal::blue, icons::info);
    addRound(out, "btn_back", pal::blue, icons::backArrow);
    addRound(out, "btn_home", pal::blue, icons::house);
    addRound(out, "btn_close", pal::red, icons::cross);
    addRound(out, "btn_leaderboard", pal::magenta, icons::podium);
    addRound(out, "btn_share", pal::magenta, icons::share);
    out.push_back({"btn_pass", 208, 88, false, passButton});

    out.push_back({"btn_settings1", 176, 208, false, [](cairo_t* cr) { settingsTile(cr, 176, 208, pal::blue, false); }});
    out.push_back(
        {"btn_settings1_down", 176, 208, false, [](cairo_t* cr) { settingsTile(cr, 176, 208, pal::blue, true); }});
    out.push_back({"btn_settings2", 192, 80, false, [](cairo_t* cr) {
                       softShadow(cr, [](cairo_t* c) { roundedRect(c, 4, 4, 184, 68, 22); }, 0, 4, 6,
                                  rgb(0x000000, 0.5));
                       glossyRect(cr, 4, 4, 184, 68, {.body = pal::magenta, .rim = pal::gold, .rimWidth = 5, .radius = 22});
                   }});
    // The pressed form starts at y 7 instead of 4 and has no shadow, the same 3-pixel drop that
    // settingsTile uses.
    out.push_back({"btn_settings2_down", 192, 80, false, [](cairo_t* cr) {
                       glossyRect(cr, 4, 7, 184, 68,
                                  {.body = darker(pal::magenta, 0.22), .rim = pal::gold, .rimWidth = 5, .radius = 22,
                                   .pressed = true});
                   }});

    // The flag is captured by value because the lambdas outlive the loop variable. Names come out
    // as icon_music_on, icon_music_off and so on.
    for (bool on : {true, false}) {
        std::string state = on ? "_on" : "_off";
        out.push_back({"icon_music" + state, 80, 80, false, [on](cairo_t* cr) { toggleIcon(cr, icons::musicNote, on); }});
        out.push_back({"icon_soundfx" + state, 80, 80, false, [on](cairo_t* cr) { toggleIcon(cr, speakerWaves, on); }});
        out.push_back({"icon_animation" + state, 80, 80, false, [on](cairo_t* cr) { toggleIcon(cr, icons::sparkle, on); }});
    }

    // The coin spans y 2 to 60 in the 64-pixel frame; it sits one pixel high because it draws its
    // own shadow, which falls lower.
    out.push_back({"icon_currency", 64, 64, false, [](cairo_t* cr) { icons::coin(cr, 32, 31, 29); }});
    out.push_back({"icon_currency_pound", 64, 64, false, poundIcon});
    out.push_back({"btn_store_norm", 240, 88, false, storePill});
}

}  // namespace contentgen::frames
