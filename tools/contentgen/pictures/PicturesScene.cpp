/*
 * Draws reusable scenery for the pictures straight onto the caller's cairo context, in the
 * caller's own units. The pieces keep no state between calls, so stacking depends only on the
 * order in which they are called, backdrop first. Most are plain paths and gradients; the host is
 * instead built as a Lottie animation, rendered to a bitmap by rlottie and then placed. Colours
 * and line widths set here can remain on the context, so callers should set their own before
 * drawing on.
 */
#include "contentgen/pictures/PicturesScene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <rlottie.h>
#include <cstdint>

#include "contentgen/clips/ClipsHostRig.h"
#include "contentgen/lottie/Lottie.h"
#include "contentgen/sheet/SheetIcons.h"

namespace contentgen::scene {

using namespace paint;
namespace pal = paint::palette;

namespace {

// A tiny fixed generator, so scenery is the same on every run and every machine.
struct Lcg {
    std::uint32_t state;
    // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The low 8 bits are
    // dropped because they repeat soonest in a generator of this kind, and the remaining 24 give a
    // value from 0 up to but not including 1. State 3 gives about 0.237 first.
    double next() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    }
};

// Needs a current path and uses it up. The fill goes over the inner half of the line, so half of
// width shows outside the shape.
void outlined(cairo_t* cr, Colour fill, Colour line, double width) {
    setColour(cr, line);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_fill(cr);
}

constexpr Colour outline = rgb(0x2a0f3a);

}  // namespace

void studio(cairo_t* cr, double w, double h, double cx, double cy, int seed) {
    // The diagonal is at least as long as the way from any centre inside the picture to its
    // farthest corner, so the rays always reach the edges. cairo_paint is not limited to w and h:
    // it covers all that the caller's clip allows.
    double big = std::hypot(w, h);
    setRadial(cr, cx, cy, 0, big * 0.7, {{0, rgb(0x7b2fd6)}, {0.35, rgb(0x4a1190)}, {1, rgb(0x12022a)}});
    cairo_paint(cr);
    const int rays = 20;
    for (int i = 0; i < rays; ++i) {
        double a0 = i * 2 * pi / rays;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, big, a0, a0 + pi / rays);
        cairo_close_path(cr);
    }
    setRadial(cr, cx, cy, 0, big * 0.6, {{0, rgb(0xffffff, 0.16)}, {1, rgb(0xffffff, 0.02)}});
    cairo_fill(cr);
    // The multiplier sends neighbouring seeds to distant states, so seeds 1 and 2 do not begin
    // alike.
    Lcg rnd{std::uint32_t(seed) * 2654435761u};
    static constexpr Colour tints[] = {rgb(0xff5cc0), rgb(0xffd23f), rgb(0x52d8ff), rgb(0xffffff)};
    for (int i = 0; i < 22; ++i) {
        // Each spot takes four numbers in a fixed order: x, y, radius and tint. One more draw in
        // between would move all later spots. The radius is 0.015 to 0.055 of the shorter side, or
        // 1.35 to 4.95 in the 90-high advert.
        double x = rnd.next() * w, y = rnd.next() * h, r = (0.015 + rnd.next() * 0.04) * std::min(w, h);
        Colour c = tints[int(rnd.next() * 4) % 4];
        circle(cr, x, y, r);
        setRadial(cr, x, y, 0, r, {{0, withAlpha(c, 0.22)}, {0.7, withAlpha(c, 0.12)}, {1, withAlpha(c, 0)}});
        cairo_fill(cr);
    }
    // Light spilling on the studio floor.
    cairo_save(cr);
    // A unit circle under a stretched scale gives an oval whose gradient is stretched with it. Its
    // centre lies just below the bottom edge, so only the upper part shows, from 0.86 h down.
    cairo_translate(cr, w / 2, h * 1.02);
    cairo_scale(cr, w * 0.7, h * 0.16);
    circle(cr, 0, 0, 1);
    setRadial(cr, 0, 0, 0, 1, {{0, rgb(0xff5cc0, 0.45)}, {1, rgb(0xff5cc0, 0)}});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws the left curtain, then the same path mirrored for the right one, and lays the scalloped
// valance over the tops of both. depth must be above zero, as the number of scallops is found by
// dividing by it.
void curtains(cairo_t* cr, double w, double h, double depth) {
    for (int side : {-1, 1}) {
        cairo_save(cr);
        if (side > 0) {
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, depth, 0);
        cairo_curve_to(cr, depth * 0.9, h * 0.35, depth * 0.35, h * 0.5, depth * 0.42, h * 0.62);
        cairo_curve_to(cr, depth * 0.5, h * 0.75, depth * 0.6, h * 0.9, depth * 0.75, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, depth, 0);
        // Nine stops alternate between dark and bright red, which reads as four lit folds.
        for (int i = 0; i <= 8; ++i) {
            double t = i / 8.0;
            Colour c = (i % 2) ? rgb(0xd0102a) : rgb(0x6a0012);
            cairo_pattern_add_color_stop_rgb(p, t, c.r, c.g, c.b);
        }
        cairo_set_source(cr, p);
        // cairo_set_source has taken its own reference, so ours can be released before the fill.
        cairo_pattern_destroy(p);
        cairo_fill(cr);
        // The tie-back.
        ellipse(cr, depth * 0.42, h * 0.62, depth * 0.22, depth * 0.07, 0.3);
        setColour(cr, pal::gold);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    double ph = depth * 0.35;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, ph);
    // For w 800 and depth 100 this gives 13 scallops; a narrow picture still gets 4.
    int scallops = std::max(4, int(w / (depth * 0.6)));
    // The path has just come down the right edge, so the scallops are added from right to left.
    // With both control points at 1.5 ph each one hangs to 1.375 ph, just inside the gradient that
    // ends at 1.4 ph.
    for (int i = scallops; i > 0; --i) {
        double x1 = w * (i - 1) / scallops;
        double xm = (w * i / scallops + x1) / 2;
        cairo_curve_to(cr, xm + (w / scallops) * 0.3, ph * 1.5, xm - (w / scallops) * 0.3, ph * 1.5, x1, ph);
    }
    cairo_close_path(cr);
    setGradient(cr, 0, 0, 0, ph * 1.4, {{0, rgb(0x5a0010)}, {0.7, rgb(0xc0102a)}, {1, rgb(0x8a0018)}});
    cairo_fill_preserve(cr);
    setColour(cr, pal::gold);
    cairo_set_line_width(cr, std::max(1.0, depth * 0.03));
    cairo_stroke(cr);
}

void bulbRow(cairo_t* cr, double x0, double x1, double y, int count, double r) {
    for (int i = 0; i < count; ++i) {
        // Both ends get a bulb: 5 bulbs from 0 to 100 stand at 0, 25, 50, 75 and 100. A single
        // bulb goes in the middle, which also avoids dividing by zero.
        double x = count > 1 ? x0 + (x1 - x0) * i / (count - 1) : (x0 + x1) / 2;
        glow(cr, [&](cairo_t* c) { circle(c, x, y, r); }, r * 2, rgb(0xfff3a0, 0.9));
        circle(cr, x, y, r);
        setRadial(cr, x - r * 0.2, y - r * 0.2, 0, r, {{0, pal::white}, {1, rgb(0xffe27a)}});
        cairo_fill(cr);
    }
}

// Poses the rig, renders one frame at the resolution it will be shown at, and paints it with his
// waist at baseY and the canvas centred on cx. The figure from quiff to waist takes 0.83 of
// height, so a height of 100 gives 83.
void host(cairo_t* cr, double cx, double baseY, double height, Pose pose, bool headset) {
    // The clips' own host, drawn by the same rig and posed still: one character everywhere.
    host::Pose p;
    p.mouth = "grin";
    p.browL = p.browR = 6;
    if (pose == Pose::Wave) {
        p.armR = 110;
        p.elbowR = 55;
    } else if (pose == Pose::Point) {
        // The arm on his left (the picture's right) reaches up and out at what he shows.
        p.armR = 80;
        p.elbowR = 30;
        p.handR = "point";
        p.gaze = {4, -2};
    }
    // A waving host holds the microphone even without headset. A pointing one keeps the rig's own
    // left arm, whether headset is set or not.
    if (headset || pose == Pose::Microphone || pose == Pose::Wave) {
        p.armL = pose == Pose::Point ? p.armL : 15;
        p.elbowL = pose == Pose::Point ? p.elbowL : -160;
        p.handL = pose == Pose::Point ? p.handL : "mic";
    }
    lottie::Composition art(host::canvasW, host::canvasH, 1, "host");
    host::Performance still;
    // A single held key is the whole performance, so the pose does not move.
    still.keys.push_back({1, p, lottie::Ease::Hold});
    host::perform(art, still);
    std::string json = art.json().dump();

    // The rig is cut at the canvas foot, his waist.
    double k = height * 0.83 / (host::canvasH - host::quiffTop);
    // Measures one canvas unit in device pixels, including whatever scale or rotation the caller
    // has set. With k 0.5 under a doubled scale it comes to 1.
    double dx = k, dy = 0;
    cairo_user_to_device_distance(cr, &dx, &dy);
    double device = std::hypot(dx, dy);  // device pixels per canvas unit
    // Rounds up so the bitmap is not coarser than the place it fills. The limits keep it from
    // being empty and hold its memory to 64 MiB; beyond 4096 the bitmap is enlarged when painted.
    int side = std::clamp(int(std::ceil(host::canvasW * device)), 16, 4096);
    // The last argument turns rlottie's cache off, so each pose is loaded from its own JSON. The
    // result is checked before the surface is created, so the throw leaves nothing to free.
    auto animation = rlottie::Animation::loadFromData(json, "", "", false);
    if (!animation) throw std::runtime_error("the host rig does not load");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    // rlottie writes into the pixels behind cairo's back: flush before and mark_dirty after are
    // what cairo requires for that. The closing false lets the frame fill the square without
    // keeping its proportions, which the separate x and y scales below put right.
    cairo_surface_flush(surface);
    animation->renderSync(0, rlottie::Surface(reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
                                              std::size_t(side), std::size_t(side),
                                              std::size_t(cairo_image_surface_get_stride(surface))),
                          false);
    cairo_surface_mark_dirty(surface);

    softShadow(cr, [&](cairo_t* c) { ellipse(c, cx, baseY - height * 0.01, height * 0.3, height * 0.03); }, 0, 0,
               height * 0.02, rgb(0x000000, 0.35));
    cairo_save(cr);
    cairo_translate(cr, cx - host::canvasW / 2 * k, baseY - host::canvasH * k);
    cairo_scale(cr, k * host::canvasW / side, k * host::canvasH / side);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

// The number is fitted into a box 1.2 r wide, so two digits stay inside the disc.
void stepBadge(cairo_t* cr, double cx, double cy, double r, int n) {
    softShadow(cr, [&](cairo_t* c) { circle(c, cx, cy, r); }, 0, r * 0.08, r * 0.15, rgb(0x000000, 0.5));
    glossyCircle(cr, cx, cy, r, {.body = pal::gold, .rim = pal::white, .rimWidth = r * 0.12, .shine = 0.6});
    drawTextFitted(cr, std::to_string(n),
                   {.font = Font::Impact, .size = r * 1.4, .fill = pal::deepPurple, .outline = pal::white,
                    .outlineWidth = r * 0.04},
                   cx, cy + r * 0.04, r * 1.2, r * 1.15);
}

// cy is the middle of the whole block. With h 100, a lone line gets all 100, while two lines get
// 55 and 45, centred 27.5 and 77.5 below the top.
void caption(cairo_t* cr, const std::string& line1, const std::string& line2, double cx, double cy, double w,
             double h) {
    double top = cy - h / 2;
    double h1 = line2.empty() ? h : h * 0.55;
    drawTextFitted(cr, line1,
                   {.font = Font::Impact, .size = h1, .fill = rgb(0xfff6c0), .fill2 = rgb(0xffb000), .gradient = true,
                    .outline = rgb(0x3a0a10), .outlineWidth = h1 * 0.07, .shadow = rgb(0x000000, 0.5),
                    .shadowDy = h1 * 0.06, .letterSpacing = h1 * 0.03},
                   cx, top + h1 / 2, w, h1 * 0.95);
    if (!line2.empty()) {
        double h2 = h - h1;
        drawTextFitted(cr, line2,
                       {.font = Font::Futura, .size = h2 * 0.8, .fill = pal::white, .outline = rgb(0x1a0533, 0.8),
                        .outlineWidth = h2 * 0.05},
                       cx, top + h1 + h2 / 2, w, h2 * 0.78);
    }
}

void tapHand(cairo_t* cr, double x, double y, double size, double turn) {
    cairo_save(cr);
    // Moves the origin to the tapped point, so turn swings the hand about the fingertip and the
    // glove can be drawn in units of size.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_scale(cr, size, size);
    auto glove = [](cairo_t* c) {
        icons::bar(c, 0, 0.12, 0, 0.55, 0.24);
        roundedRect(c, -0.2, 0.42, 0.56, 0.5, 0.16);
        icons::bar(c, -0.2, 0.62, -0.32, 0.48, 0.18);
    };
    softShadow(cr, glove, 0.05, 0.06, 0.06, rgb(0x000000, 0.4));
    // Clears any path left over, so the stroke and fill below see the glove alone.
    cairo_new_path(cr);
    glove(cr);
    setColour(cr, outline);
    cairo_set_line_width(cr, 0.07);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The glove is three overlapping pieces. Stroking them first and filling in white afterwards
    // hides the lines where they cross, so they read as one hand.
    cairo_stroke_preserve(cr);
    setColour(cr, pal::white);
    cairo_fill(cr);
    for (double fx : {0.12, 0.26}) {
        icons::bar(cr, fx, 0.5, fx, 0.62, 0.02);
        setColour(cr, rgb(0x9a90b0));
        cairo_fill(cr);
    }
    roundedRect(cr, -0.24, 0.88, 0.64, 0.16, 0.05);
    outlined(cr, pal::electric, outline, 0.05);
    cairo_restore(cr);
    // Tap ripple round the fingertip.
    for (double r : {0.16, 0.26}) {
        // The hand's axes are gone by now, so sizes are multiplied by size and turn is added by
        // hand. Both arcs span 216 degrees, the outer one fainter.
        icons::arcBand(cr, x, y, size * r, size * 0.03, pi * 0.9 + turn + 0.35, pi * 2.1 + turn + 0.35);
        setColour(cr, rgb(0xffffff, 0.8 - r));
        cairo_fill(cr);
    }
}

// Draws the body and an empty screen, and returns the screen's rectangle in sx, sy, sw and sh, so
// call it before drawing what the screen shows. For w 200 the bezel is 9 at the sides and 18 at
// top and bottom, giving a screen 182 wide and h - 36 high. h has to exceed 0.18 w.
void phone(cairo_t* cr, double x, double y, double w, double h, double& sx, double& sy, double& sw, double& sh) {
    double r = w * 0.1;
    softShadow(cr, [&](cairo_t* c) { roundedRect(c, x, y, w, h, r); }, 0, w * 0.03, w * 0.05, rgb(0x000000, 0.55));
    roundedRect(cr, x, y, w, h, r);
    setGradient(cr, x, 0, x + w, 0, {{0, rgb(0x3a3550)}, {0.5, rgb(0x1a1628)}, {1, rgb(0x3a3550)}});
    cairo_fill(cr);
    roundedRect(cr, x + 2, y + 2, w - 4, h - 4, r - 2);
    cairo_set_line_width(cr, 2);
    setColour(cr, rgb(0xffffff, 0.25));
    cairo_stroke(cr);
    double b = w * 0.045;
    sx = x + b;
    sy = y + b * 2;
    sw = w - 2 * b;
    sh = h - 4 * b;
    roundedRect(cr, sx, sy, sw, sh, r * 0.4);
    setGradient(cr, 0, sy, 0, sy + sh, {{0, rgb(0x3b0f7a)}, {1, rgb(0x1a0533)}});
    cairo_fill(cr);
    roundedRect(cr, x + w * 0.4, y + b * 0.7, w * 0.2, b * 0.6, b * 0.3);
    setColour(cr, rgb(0x000000, 0.6));
    cairo_fill(cr);
}

void wordButton(cairo_t* cr, double x, double y, double w, double h, const std::string& word, bool lit, bool pressed) {
    // lit wins over pressed for the colour, though pressed still reaches glossyRect. A lit button
    // glows instead of casting a shadow.
    Colour body = lit ? rgb(0x23b4ff) : pressed ? rgb(0x0c3fb8) : pal::blue;
    if (lit) glow(cr, [&](cairo_t* c) { roundedRect(c, x, y, w, h, h * 0.28); }, h * 0.25, rgb(0xffe45c), 2);
    else softShadow(cr, [&](cairo_t* c) { roundedRect(c, x, y, w, h, h * 0.28); }, 0, h * 0.06, h * 0.08, rgb(0x000000, 0.45));
    glossyRect(cr, x, y, w, h,
               {.body = body, .rim = lit ? pal::gold : rgb(0x0a2a8a), .rimWidth = h * 0.06, .radius = h * 0.28,
                .pressed = pressed});
    if (!word.empty())
        drawTextFitted(cr, word, {.font = Font::Futura, .size = h * 0.45, .fill = pal::white}, x + w / 2, y + h / 2,
                       w * 0.84, h * 0.5);
}

void rainPicture(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, w * 0.03);
    cairo_clip(cr);
    setGradient(cr, 0, y, 0, y + h, {{0, rgb(0x6f86b8)}, {1, rgb(0xbcd3f0)}});
    cairo_paint(cr);
    cairo_rectangle(cr, x, y + h * 0.86, w, h * 0.14);
    setColour(cr, rgb(0x5cb85c));
    cairo_fill(cr);
    // Rain.
    Lcg rnd{3u};
    // Drops start between 0.2 h and 0.9 h and lean left as they fall. Painting them before the
    // cloud lets it cover the highest ones, and the fixed seed keeps them in place.
    for (int i = 0; i < 40; ++i) {
        double rx = x + rnd.next() * w, ry = y + h * 0.2 + rnd.next() * h * 0.7;
        icons::bar(cr, rx, ry, rx - w * 0.015, ry + h * 0.06, w * 0.008);
        setColour(cr, rgb(0xe8f4ff, 0.8));
        cairo_fill(cr);
    }
    // The cloud.
    for (auto [cx, cy, r] : {std::tuple{0.25, 0.16, 0.13}, {0.42, 0.1, 0.16}, {0.6, 0.14, 0.14}, {0.76, 0.18, 0.11}})
        circle(cr, x + cx * w, y + cy * h, r * w);
    // The rectangle joins the circles' path, closing the gaps under them, so the cloud is filled
    // once with one gradient.
    cairo_rectangle(cr, x + 0.22 * w, y + 0.14 * h, 0.56 * w, 0.12 * h);
    setGradient(cr, 0, y, 0, y + 0.3 * h, {{0, rgb(0x8a8fa8)}, {1, rgb(0x4a4f66)}});
    cairo_fill(cr);

    // Eyes and an open mouth in fractions of the head's radius, shared by the cat and the dog. It
    // has to be called after the head is filled.
    auto face = [&](double fx, double fy, double r) {
        for (int side : {-1, 1}) {
            circle(cr, fx + side * r * 0.35, fy - r * 0.1, r * 0.13);
            setColour(cr, outline);
            cairo_fill(cr);
        }
        circle(cr, fx, fy + r * 0.4, r * 0.14);
        setColour(cr, rgb(0x6a1030));
        cairo_fill(cr);
    };
    // A tumbling cat.
    double cr0 = w * 0.09, catX = x + w * 0.3, catY = y + h * 0.5;
    ellipse(cr, catX + cr0 * 0.3, catY + cr0 * 1.2, cr0 * 0.9, cr0 * 0.6, 0.4);
    outlined(cr, rgb(0xff9a2e), outline, w * 0.006);
    // The cat's ears go in before its head, which covers their inner corners.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, catX + side * cr0 * 0.85, catY - cr0 * 0.3);
        cairo_line_to(cr, catX + side * cr0 * 0.75, catY - cr0 * 1.2);
        cairo_line_to(cr, catX + side * cr0 * 0.15, catY - cr0 * 0.8);
        cairo_close_path(cr);
        outlined(cr, rgb(0xff9a2e), outline, w * 0.006);
    }
    circle(cr, catX, catY, cr0);
    outlined(cr, rgb(0xffae4a), outline, w * 0.006);
    face(catX, catY, cr0);
    // And a dog.
    double dr = w * 0.1, dogX = x + w * 0.68, dogY = y + h * 0.6;
    ellipse(cr, dogX - dr * 0.2, dogY + dr * 1.2, dr, dr * 0.6, -0.3);
    outlined(cr, rgb(0xc98a4a), outline, w * 0.006);
    circle(cr, dogX, dogY, dr);
    outlined(cr, rgb(0xe0a868), outline, w * 0.006);
    // The dog's ears hang over the sides of its head, so here they are drawn after it.
    for (int side : {-1, 1}) {
        ellipse(cr, dogX + side * dr * 0.95, dogY + dr * 0.1, dr * 0.28, dr * 0.55, side * 0.3);
        outlined(cr, rgb(0x7a4a20), outline, w * 0.006);
    }
    face(dogX, dogY, dr);
    cairo_restore(cr);
}

}  // namespace contentgen::scene
