/*
 * Builds vector artwork as Lottie shape groups, and for twinkles also adds an animated layer to
 * the composition it is given. Inside a group, paint colours the paths listed before it and
 * earlier items lie over later ones, so list order decides what covers what.
 */
#include "contentgen/clips/ClipsArt.h"

#include <cmath>
#include <numbers>

namespace contentgen::art {

using namespace lottie;

Json twinkleShape(double size, Colour c) {
    // Size 48 gives r = 24 and k = 3.84: the tips sit 24 out and the waist points only 3.84 along
    // each axis.
    double r = size / 2, k = r * 0.16;
    Path p;
    // Four points joined by curves that pinch in towards the centre.
    p.add({0, -r}, {0, 0}, {0, 0});
    p.add({k, -k}, {0, -k * 1.6}, {k * 1.6, 0});
    p.add({r, 0});
    p.add({k, k}, {k * 1.6, 0}, {0, k * 1.6});
    p.add({0, r});
    p.add({-k, k}, {0, k * 1.6}, {-k * 1.6, 0});
    p.add({-r, 0});
    p.add({-k, -k}, {-k * 1.6, 0}, {0, -k * 1.6});
    return group("twinkle", {group("core", {ellipse({0, 0}, {size * 0.22, size * 0.22}), fill(palette::white)}),
                             path(p), fill(c)});
}

int twinkle(Composition& art, Vec at, double size, Colour c, int first, int period, int until, int parent) {
    Transform t = lottie::at(at.x, at.y);
    t.scale = Prop{};
    t.rotation = Prop{};
    t.scale.key(0, {0, 0}, Ease::Hold);
    // Period must be positive for this loop to end. With period 30, a pop at 10 is full at 16 and
    // gone by 24.
    for (int f = first; f < until; f += period) {
        int grow = std::min(6, period / 3);
        t.scale.key(f, {0, 0}, Ease::Back).key(f + grow, {100, 100}, Ease::In).key(f + 2 * grow + 2, {0, 0}, Ease::Hold);
        // The snap from 90 back to 0 happens at zero scale, so it never shows.
        t.rotation.key(f, 0, Ease::Linear).key(f + 2 * grow + 2, 90, Ease::Hold);
    }
    return art.shapes("twinkle", {twinkleShape(size, c)}, std::move(t), parent);
}

Json rays(int wedges, double radius, Colour c, double opacity) {
    std::vector<Json> items;
    double step = 2 * std::numbers::pi / wedges;
    // Use an even count: 12 fills six wedges of 30 degrees, while 5 would fill wedges 4 and 0 side
    // by side.
    for (int i = 0; i < wedges; i += 2) {
        double a0 = i * step, a1 = (i + 1) * step;
        items.push_back(path(polygon({{0, 0},
                                      {radius * std::cos(a0), radius * std::sin(a0)},
                                      {radius * std::cos(a1), radius * std::sin(a1)}})));
    }
    items.push_back(fill(c, opacity));
    return group("rays", items);
}

std::vector<Json> lettering(const Outline& o, const LetterStyle& style) {
    std::vector<Json> glyphs;
    for (auto& p : o.paths) glyphs.push_back(path(p));
    std::vector<Json> face = glyphs, shadow = glyphs;
    // The stops at 0.5 and 0.52 make a near-hard band across the middle of the whole outline, not
    // of each glyph.
    face.push_back(linearGradient({0, o.y}, {0, o.y + o.height},
                                  {{0, style.top}, {0.5, style.top.mix(style.bottom, 0.5)}, {0.52, style.bottom}, {1, style.bottom}}));
    face.push_back(stroke(style.edge, style.edgeWidth));
    shadow.push_back(fill(palette::ink, style.shadowOpacity));
    shadow.push_back(stroke(palette::ink, style.edgeWidth, style.shadowOpacity));
    return {group("face", face), group("shadow", shadow, lottie::at(style.shadow.x, style.shadow.y))};
}

}  // namespace contentgen::art
