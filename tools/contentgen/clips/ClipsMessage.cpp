// The result clips and the loading spinner.
//
// A result clip's root has two still frames, two variants of the message; the game stops it on
// one of them. What moves (the badge, the twinkles) lives in child clips, so it keeps playing
// while the root stands still, and both variants share it.
#include <cmath>
#include <numbers>

#include "contentgen/clips/Clips.h"
#include "contentgen/clips/ClipsArt.h"

namespace contentgen {

namespace {

using namespace lottie;
namespace palette = art::palette;

constexpr double canvasW = 640, canvasH = 360;

struct Variant {
    std::string words;
    Colour centre, edge, rays;
    art::LetterStyle style;
};

// One root frame: a backdrop with rays and the message in big letters under the badge.
void variantFrame(Composition& art, int frame, const Variant& v) {
    Outline o = outlineText(v.words, Typeface::Title, 118, 3);
    if (o.width > canvasW - 60) o = outlineText(v.words, Typeface::Title, 118 * (canvasW - 60) / o.width, 3);
    o = centred(o);
    int back = art.shapes("backdrop",
                          {art::rays(20, 560, v.rays, 28),
                           group("fill", {rect({0, 0}, {canvasW, canvasH}),
                                          radialGradient({0, -60}, canvasW * 0.6, {{0, v.centre}, {1, v.edge}})})},
                          at(canvasW / 2, canvasH / 2));
    int w = art.shapes("words", art::lettering(o, v.style), at(canvasW / 2, 262));
    for (int l : {w, back}) {
        art.layer(l).in = frame - 1;
        art.layer(l).out = frame;
    }
}

// A round badge with a mark, bouncing with a squash on each landing.
ClipFile bouncingBadge(Colour body, const std::vector<Json>& mark, bool wobble) {
    constexpr int frames = 40;
    constexpr double size = 150;
    Composition art(size, size, frames, "badge");
    Transform t = at(size / 2, size - 8);
    t.anchor = Prop{0, 67};
    t.position = Prop{};
    t.scale = Prop{};
    t.rotation = Prop{};
    // Rests on its last frame, which is what a frozen clip shows.
    t.position.key(0, {size / 2, size - 8}, Ease::Out).key(12, {size / 2, size - 26}, Ease::In).key(24, {size / 2, size - 8}, Ease::Linear);
    t.scale.key(0, {100, 100}, Ease::Linear).key(24, {100, 100}, Ease::Out).key(28, {112, 88}, Ease::InOut).key(34, {100, 100});
    if (wobble)
        t.rotation.key(0, 0, Ease::InOut).key(8, -12, Ease::InOut).key(18, 12, Ease::InOut).key(28, -6, Ease::InOut).key(36, 0);
    else
        t.rotation.key(0, 0);
    std::vector<Json> items = mark;
    items.push_back(group("shine", {ellipse({-22, -30}, {40, 22}), fill(palette::white, 40)}));
    items.push_back(group("disc", {ellipse({0, 0}, {118, 118}),
                                   linearGradient({0, -59}, {0, 59}, {{0, body.lighter(0.25)}, {1, body.darker(0.2)}}),
                                   stroke(palette::white, 7)}));
    items.push_back(group("rim", {ellipse({0, 0}, {132, 132}), fill(palette::ink)}));
    art.shapes("badge", items, std::move(t));
    return ClipFile(art);
}

// Twinkles scattered over the canvas, each on its own beat. At least one is lit on every
// frame, the last included.
ClipFile twinkles(const std::vector<Vec>& spots, const std::vector<Colour>& colours) {
    constexpr int frames = 60;
    Composition art(canvasW, canvasH, frames, "twinkles");
    for (std::size_t i = 0; i < spots.size(); ++i)
        art::twinkle(art, spots[i], 44 - 6.0 * (i % 3), colours[i % colours.size()], int(i * 60 / spots.size()), 30,
                     frames + 30);
    return ClipFile(art);
}

// Little stars circling over the badge, dazed.
ClipFile dizzyStars() {
    constexpr int frames = 45;
    constexpr double size = 200;
    Composition art(size, 80, frames, "dizzy");
    for (int i = 0; i < 3; ++i) {
        Transform orbit = at(size / 2, 40);
        orbit.scale = Prop{100, 35};
        int centre = art.null("orbit", orbit);
        Transform arm;
        arm.rotation = Prop{};
        double start = i * 120;
        arm.rotation.key(0, start, Ease::Linear).key(frames, start + 360);
        int spin = art.null("arm", std::move(arm), centre);
        Transform t = at(80, 0);
        t.rotation = Prop{};
        t.rotation.key(0, -start, Ease::Linear).key(frames, -start - 360);
        t.scale = Prop{100, 285};  // undo the orbit's squash
        art.shapes("star", {group("star", {star({0, 0}, 16, 7, 5), fill(palette::gold), stroke(palette::ink, 3)})}, std::move(t), spin);
    }
    return ClipFile(art);
}

std::vector<Json> tick() {
    return {group("tick", {path(polygon({{-30, 2}, {-9, 24}, {32, -22}}, false)), stroke(palette::white, 17)}),
            group("tick edge", {path(polygon({{-30, 2}, {-9, 24}, {32, -22}}, false)), stroke(palette::ink, 27)})};
}

std::vector<Json> cross() {
    std::vector<Json> strokes{path(polygon({{-24, -24}, {24, 24}}, false)), path(polygon({{24, -24}, {-24, 24}}, false))};
    std::vector<Json> white = strokes, edge = strokes;
    white.push_back(stroke(palette::white, 17));
    edge.push_back(stroke(palette::ink, 27));
    return {group("cross", white), group("cross edge", edge)};
}

GeneratedClip message(const std::string& result, const Variant& first, const Variant& second, const ClipFile& badge,
                      const ClipFile& sparkle, const ClipFile* extra) {
    Composition art(canvasW, canvasH, 2, "message_" + result);
    variantFrame(art, 1, first);
    variantFrame(art, 2, second);
    ClipFile clip(art);
    clip.child("sparkles", 0, 0, 1, sparkle);
    clip.child("badge", canvasW / 2 - 75, 26, 1, badge);
    if (extra) clip.child("stars", canvasW / 2 - 100, 6, 1, *extra);
    clip.script(1, act::stop());
    clip.script(2, act::stop());
    return {"anim/message_" + result + ".clip", clip.text()};
}

}  // namespace

std::vector<GeneratedClip> messageClips() {
    art::LetterStyle gold;
    gold.edgeWidth = 7;
    art::LetterStyle white = gold;
    white.top = palette::white;
    white.bottom = Colour::hex(0xd8f3ff);

    const std::vector<Vec> spots{{70, 70}, {570, 60}, {110, 300}, {540, 310}, {200, 40}, {450, 130}, {40, 190}, {610, 200}};
    ClipFile happySparkles = twinkles(spots, {palette::paleGold, palette::white, palette::gold});
    ClipFile coolSparkles = twinkles(spots, {palette::white, Colour::hex(0xbfe6ff)});

    ClipFile tickBadge = bouncingBadge(palette::green, tick(), false);
    ClipFile crossBadge = bouncingBadge(palette::red, cross(), true);
    ClipFile dazed = dizzyStars();

    return {
        message("correct", {"CORRECT!", Colour::hex(0x3ee07a), Colour::hex(0x05602a), palette::paleGold, gold},
                {"WELL DONE!", Colour::hex(0x39a8ff), Colour::hex(0x12207a), palette::gold, gold}, tickBadge, happySparkles,
                nullptr),
        message("wrong", {"TIME'S UP!", Colour::hex(0xff5a4a), Colour::hex(0x5e0a1c), Colour::hex(0xffb0a0), white},
                {"OUT OF TIME!", Colour::hex(0x9a6bff), Colour::hex(0x230a5e), Colour::hex(0xd0b8ff), white}, crossBadge,
                coolSparkles, &dazed),
    };
}

GeneratedClip loaderClip() {
    // Eight dots round a ring, a bright one going round with a fading tail. The artwork sits
    // in a child clip so the clip is centred on its origin, where the callers place it.
    constexpr int frames = 24, dots = 8;
    constexpr double size = 56, r = 19;
    Composition art(size, size, frames, "spinner");
    for (int i = 0; i < dots; ++i) {
        double a = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / dots;
        Transform t = at(size / 2 + r * std::cos(a), size / 2 + r * std::sin(a));
        t.opacity = Prop{};
        t.scale = Prop{};
        for (int step = 0; step <= dots; ++step) {
            int age = ((step - i) % dots + dots) % dots;  // steps since the bright dot passed
            double o = age == 0 ? 100 : std::max(25.0, 100 - age * 18.0);
            double s = age == 0 ? 120 : std::max(75.0, 110 - age * 8.0);
            t.opacity.key(step * frames / dots, o, Ease::Hold);
            t.scale.key(step * frames / dots, {s, s}, Ease::Hold);
        }
        art.shapes("dot", {group("dot", {ellipse({0, 0}, {11, 11}), fill(palette::gold), stroke(palette::ink, 2.5)})}, std::move(t));
    }
    ClipFile spinner(art);
    ClipFile root(frames, size, size);
    root.bounds(-size / 2, -size / 2, size, size);
    root.child("spinner", -size / 2, -size / 2, 1, spinner);
    return {"embed/LoaderMC.clip", root.text()};
}

}  // namespace contentgen
