// Title cards on the 640 x 360 picture canvas: the round and bonus intros (lettering sweeps in
// on the "swoosh" frame, a numbered badge pops up) and the pyramid's intro (the pyramid builds
// up, a demonstration climb lights one box per layer, each layer flashes as its prize shows).
// Each ends on a stop at its last frame, a finished still.
#include <cmath>
#include <numbers>

#include "contentgen/clips/Clips.h"
#include "contentgen/clips/ClipsArt.h"

namespace contentgen {

namespace {

using namespace lottie;
namespace palette = art::palette;

constexpr double canvasW = 640, canvasH = 360;

// The first two colours are the centre and rim stops of the backdrop's radial gradient, and the
// third tints the turning rays. The round badge also borrows the rim colour for its body.
struct Theme {
    Colour centre, edge, rays;
};

// The stage behind a title: a lit backdrop, slowly turning rays and a frame of chasing bulbs.
void backdrop(Composition& art, const Theme& theme) {
    // The gradient's radius is 640 * 0.62 = 396.8, while a corner lies about 367 from the centre,
    // so the blend is still running at the corners and no flat band of the edge colour shows.
    art.shapes("backdrop", {group("fill", {rect({canvasW / 2, canvasH / 2}, {canvasW, canvasH}),
                                           radialGradient({canvasW / 2, canvasH / 2}, canvasW * 0.62,
                                                          {{0, theme.centre}, {1, theme.edge}})})});
    Transform spin = at(canvasW / 2, canvasH / 2);
    spin.rotation = Prop{};
    // The turn is tied to the clip's length at 0.4 degrees a frame, so the rays keep one speed in
    // every title: 30 degrees over 75 frames, 100 over 250.
    spin.rotation.key(0, 0, Ease::Linear).key(art.frames(), art.frames() * 0.4);
    art.shapes("rays", {art::rays(24, 520, theme.rays, 22)}, std::move(spin));

    // Bulbs around the edge, every other one lit, swapping every few frames.
    std::vector<Vec> spots;
    constexpr double inset = 14, stepLen = 40;
    for (double x = inset; x <= canvasW - inset + 0.1; x += stepLen) spots.insert(spots.end(), {{x, inset}, {x, canvasH - inset}});
    // The side columns start one step below the top row and stop short of the bottom row, so no
    // corner gets two bulbs on the same spot.
    for (double y = inset + stepLen; y < canvasH - inset - 0.1; y += stepLen)
        spots.insert(spots.end(), {{inset, y}, {canvasW - inset, y}});
    std::vector<Json> sets[2];
    for (std::size_t i = 0; i < spots.size(); ++i) {
        auto& p = spots[i];
        // Rounding turns the inset coordinates into grid steps: x = 14, 54, 94 give 0, 1, 2. The
        // bulb at (54, 14) has parity 1 + 0 = 1, its neighbour at (94, 14) has 2 % 2 = 0. All
        // coordinates are positive, so the result is a valid index into the two sets.
        int parity = (int(std::lround(p.x / stepLen)) + int(std::lround(p.y / stepLen))) % 2;
        sets[parity].push_back(ellipse(p, {12, 12}));
    }
    // Dark dots for both sets, without any animation, so each bulb's place stays visible while its
    // light is down to 15%.
    art.shapes("bulb sockets", {group("sockets", [&] {
                   std::vector<Json> all = sets[0];
                   all.insert(all.end(), sets[1].begin(), sets[1].end());
                   all.push_back(fill(palette::ink, 55));
                   all.push_back(stroke(palette::ink, 4, 40));
                   return all;
               }())});
    for (int s = 0; s < 2; ++s) {
        Transform t;
        t.opacity = Prop{};
        // Hold keys make the light snap instead of fade. In frames 0 to 5 set 0 stands at 100 and
        // set 1 at 15, from frame 6 they trade places, so one set is lit at any time.
        for (int f = 0; f <= art.frames(); f += 6) t.opacity.key(f, ((f / 6) % 2 == s) ? 100 : 15, Ease::Hold);
        std::vector<Json> items = sets[s];
        items.push_back(fill(palette::paleGold));
        art.shapes("bulbs", {group("lit", items)}, std::move(t));
    }
}

// A word whose letters fly in one after another from one side, overshooting into place.
void sweepWord(Composition& art, const std::string& word, double size, Vec centre, int start, bool fromLeft,
               const art::LetterStyle& style) {
    // Size and spacing must match those of the whole word on the next line: the letters' homes are
    // worked out from the whole word's centre, and a difference would put the word off centre.
    auto letters = outlineLetters(word, Typeface::Title, size, size * 0.04);
    Outline whole = outlineText(word, Typeface::Title, size, size * 0.04);
    Vec shift = centre - whole.centre();
    for (std::size_t i = 0; i < letters.size(); ++i) {
        auto& l = letters[i];
        Vec home = l.centre() + shift;
        // Each letter is moved to its own origin, so the scale and rotation below act about its
        // middle and the position keys alone decide where it stands.
        Outline local = centred(l);
        // Coming from the left, the last letter leads, so no letter has to pass over one that has
        // already landed. With "ROUND" started at frame 9, D sets off at 9 and R at 17, landing at
        // 19 and 27.
        std::size_t order = fromLeft ? letters.size() - 1 - i : i;  // the leading letter lands first
        int f = start + int(order) * 2;
        Transform t = at(home.x, home.y);
        double from = fromLeft ? -size : canvasW + size;
        t.position = Prop{};
        t.position.key(f, {from, home.y}, Ease::Back).key(f + 10, {home.x, home.y});
        t.scale = Prop{};
        // Starts wide and flat, as if stretched by speed, and reaches its true shape on the frame
        // it lands.
        t.scale.key(f, {150, 70}, Ease::Out).key(f + 10, {100, 100});
        t.rotation = Prop{};
        t.rotation.key(f, fromLeft ? 20 : -20, Ease::Back).key(f + 10, 0);
        int layer = art.shapes("letter", art::lettering(local, style), std::move(t));
        art.layer(layer).in = f;
    }
    // Streaks that race across as the letters arrive.
    for (int s = 0; s < 3; ++s) {
        double y = centre.y - size * 0.3 + s * size * 0.3;
        Transform t = at(0, y);
        t.position = Prop{};
        // Both ends lie 200 outside the canvas. The longest streak is 260, reaching 130 from its
        // centre, so it is out of sight at either end.
        double a = fromLeft ? -200 : canvasW + 200, b = fromLeft ? canvasW + 200 : -200;
        t.position.key(start + s, {a, y}, Ease::Linear).key(start + s + 14, {b, y});
        int layer = art.shapes("streak", {group("streak", {rect({0, 0}, {260 - 50.0 * s, 8 - 2.0 * s}, 4), fill(palette::white, 70)})},
                               std::move(t));
        art.layer(layer).in = start + s;
        // A layer is no longer drawn on its out frame, so this is one past the last position key.
        art.layer(layer).out = start + s + 15;
    }
}

// A round badge with a number that pops and spins into place, then pulses gently.
void badge(Composition& art, const std::string& number, Vec centre, double radius, int start, Colour body, bool starShape) {
    Outline digit = centred(outlineText(number, Typeface::Title, radius * 1.5));
    art::LetterStyle style;
    style.edgeWidth = 6;
    // Within a shape list the earlier items are drawn on top, so the digit comes first and the
    // body is appended after it.
    std::vector<Json> items = art::lettering(digit, style);
    Colour rim = palette::gold;
    if (starShape) {
        items.push_back(group("star", {star({0, 0}, radius * 1.12, radius * 0.78, 12, 0, 0), linearGradient({0, -radius}, {0, radius}, {{0, body.lighter(0.25)}, {1, body.darker(0.2)}}),
                                       stroke(palette::ink, 6)}));
    } else {
        // The sizes are diameters. At radius 84 the disc is 130.2 across and the rim below it
        // 151.2, which leaves a ring of about 10 showing.
        items.push_back(group("disc", {ellipse({0, 0}, {radius * 1.55, radius * 1.55}),
                                       linearGradient({0, -radius}, {0, radius}, {{0, body.lighter(0.15)}, {1, body.darker(0.25)}}),
                                       stroke(palette::ink, 4)}));
        items.push_back(group("rim", {ellipse({0, 0}, {radius * 1.8, radius * 1.8}), fill(rim), stroke(palette::ink, 6)}));
    }
    Transform t = at(centre.x, centre.y);
    t.scale = Prop{};
    t.scale.key(start, {0, 0}, Ease::Back).key(start + 12, {100, 100}, Ease::InOut);
    // A pulse is added only if its peak falls inside the clip. Starting at 24 in 75 frames, one
    // runs from 48 to 58; the next would peak at 78 and is dropped.
    for (int f = start + 24; f + 10 < art.frames(); f += 20) t.scale.key(f, {100, 100}, Ease::InOut).key(f + 10, {106, 106}, Ease::InOut);
    // Brings the badge back to its true size on the frame where the clip stops, whatever pulse
    // came before.
    t.scale.key(art.frames() - 1, {100, 100});
    t.rotation = Prop{};
    t.rotation.key(start, -180, Ease::Back).key(start + 12, 0);
    int layer = art.shapes("badge", items, std::move(t));
    art.layer(layer).in = start;
    // A soft glow behind it.
    Transform g = at(centre.x, centre.y);
    g.opacity = Prop{};
    // The glow's layer is given no entry frame; the zero opacity of its first key keeps it hidden
    // until then.
    g.opacity.key(start, 0, Ease::Out).key(start + 14, 100);
    art.shapes("badge glow", {group("glow", {ellipse({0, 0}, {radius * 3, radius * 3}),
                                             radialGradient({0, 0}, radius * 1.5, {{0, Colour::hex(0xffffff, 0.45)}, {1, Colour::hex(0xffffff, 0)}})})},
               std::move(g));
}

// Both are clip frames, counted from 1. Layer keys count from 0, hence the "- 1" wherever such a
// frame is handed to the drawing functions.
constexpr int introFrames = 75, swooshFrame = 10;

Theme roundTheme(int round) {
    switch (round) {
    case 1: return {Colour::hex(0x2f8bff), Colour::hex(0x0b1f6e), palette::electric};
    case 2: return {Colour::hex(0x22c46a), Colour::hex(0x064d2f), Colour::hex(0x9dffb0)};
    case 3: return {Colour::hex(0xff8a1f), Colour::hex(0x7a1e05), palette::paleGold};
    // Serves round 4, and any other number as well.
    default: return {Colour::hex(0xe03cff), Colour::hex(0x3a0a66), Colour::hex(0xffb3f5)};
    }
}

GeneratedClip roundIntro(int round) {
    Composition art(canvasW, canvasH, introFrames, "round" + std::to_string(round) + "_intro");
    backdrop(art, roundTheme(round));
    art::LetterStyle style;
    style.edgeWidth = 7;
    // Lottie frame f is clip frame f + 1: the letters set off on the swoosh frame.
    sweepWord(art, "ROUND", 150, {218, 186}, swooshFrame - 1, true, style);
    badge(art, std::to_string(round), {490, 180}, 84, 24, roundTheme(round).edge, false);
    const Vec spots[] = {{90, 70}, {560, 64}, {380, 300}, {120, 290}};
    for (int i = 0; i < 4; ++i) art::twinkle(art, spots[i], 40, palette::paleGold, 30 + 9 * i, 36, introFrames - 4);
    ClipFile clip(art);
    clip.label("swoosh", swooshFrame);
    clip.script(introFrames, act::stop());
    return {"anim/round" + std::to_string(round) + "_intro.clip", clip.text()};
}

GeneratedClip bonusIntro(int round) {
    Composition art(canvasW, canvasH, introFrames, "bonus" + std::to_string(round) + "_intro");
    backdrop(art, {Colour::hex(0xff3fa4), Colour::hex(0x4a0535), palette::gold});
    art::LetterStyle gold;
    gold.edgeWidth = 7;
    art::LetterStyle pink = gold;
    pink.top = Colour::hex(0xffffff);
    pink.bottom = Colour::hex(0xffc0e6);
    sweepWord(art, "BONUS", 132, {236, 128}, swooshFrame - 1, true, gold);
    // The second line comes from the opposite side, four frames after the first, so the two words
    // cross in overlapping sweeps.
    sweepWord(art, "ROUND", 96, {236, 262}, swooshFrame + 3, false, pink);
    badge(art, std::to_string(round), {494, 192}, 78, 26, palette::purple, true);
    const Vec spots[] = {{64, 60}, {590, 56}, {420, 320}, {70, 310}, {330, 40}};
    for (int i = 0; i < 5; ++i) art::twinkle(art, spots[i], 42, i % 2 ? palette::white : palette::paleGold, 28 + 8 * i, 30, introFrames - 4);
    ClipFile clip(art);
    clip.label("swoosh", swooshFrame);
    clip.script(introFrames, act::stop());
    return {"anim/bonus" + std::to_string(round) + "_intro.clip", clip.text()};
}

// --- the pyramid

constexpr int pyramidFrames = 250, titleSwoosh = 6;
// Clip frames counted from 1, one per layer from the bottom up. The first must come after the last
// box has landed, which happens at frame 84 with the present build speed.
constexpr int climbFrames[] = {100, 118, 136, 154, 172};
constexpr int showFrames[] = {192, 202, 212, 222, 232};
constexpr double boxW = 56, boxH = 42, gapX = 10, rowStep = 48, bottomRowY = 316;

// Box centre by layer (0 = bottom, five boxes) and place from the left.
Vec boxAt(int layer, int place) {
    // Each layer has one box fewer and is centred on the canvas, so its boxes sit half a step in
    // from those below. Layer 0, place 0 gives 320 - 2 * 66 = 188; layer 1, place 0 gives 320 -
    // 1.5 * 66 = 221.
    int count = 5 - layer;
    return {canvasW / 2 + (place - (count - 1) / 2.0) * (boxW + gapX), bottomRowY - layer * rowStep};
}

// The demonstration climb's box on each layer: boxes 4, 8, 12, 13 and 15 counted from the
// bottom left.
constexpr int climbPlace[] = {3, 2, 2, 0, 0};

// Both looks share the same rectangle, so the lit box exactly covers the plain one once its scale
// settles at 100%.
std::vector<Json> boxArt(bool lit) {
    if (lit) {
        return {group("star", {star({0, 0}, 15, 6.5, 5), fill(palette::white), stroke(palette::ink, 3)}),
                group("box", {rect({0, 0}, {boxW, boxH}, 9), linearGradient({0, -boxH / 2}, {0, boxH / 2}, {{0, palette::paleGold}, {1, palette::gold.darker(0.1)}}),
                              stroke(palette::ink, 4)})};
    }
    Outline q = centred(outlineText("?", Typeface::Title, 34));
    std::vector<Json> mark;
    for (auto& p : q.paths) mark.push_back(path(p));
    mark.push_back(fill(palette::white));
    return {group("mark", mark),
            group("box", {rect({0, 0}, {boxW, boxH}, 9), linearGradient({0, -boxH / 2}, {0, boxH / 2}, {{0, palette::violet}, {1, palette::purple.darker(0.2)}}),
                          stroke(palette::gold, 4)})};
}

GeneratedClip pyramidIntro() {
    Composition art(canvasW, canvasH, pyramidFrames, "round5_intro");
    backdrop(art, {Colour::hex(0x7a3cff), Colour::hex(0x14033a), palette::violet});

    // Each layer's flash when its prize strip shows.
    for (int layer = 0; layer < 5; ++layer) {
        int f = showFrames[layer] - 1;
        // The band follows the layer's box count: 5 * 66 + 40 = 370 at the bottom, 106 at the top.
        // These layers are added before the boxes, so the boxes are drawn over them.
        double width = (5 - layer) * (boxW + gapX) + 40;
        Transform t = at(canvasW / 2, bottomRowY - layer * rowStep);
        t.scale = Prop{};
        t.scale.key(f, {0, 100}, Ease::Out).key(f + 8, {100, 100});
        t.opacity = Prop{};
        // Full strength while the band spreads sideways, then a fade towards 45 rather than to
        // nothing, so a layer keeps some glow after its flash.
        t.opacity.key(f, 100, Ease::Hold).key(f + 8, 100, Ease::InOut).key(f + 24, 45);
        int l = art.shapes("layer glow", {group("band", {rect({0, 0}, {width, boxH + 12}, 20),
                                                         linearGradient({-width / 2, 0}, {width / 2, 0},
                                                                        {{0, Colour::hex(0xffffff, 0)}, {0.5, palette::gold}, {1, Colour::hex(0xffffff, 0)}})})},
                           std::move(t));
        art.layer(l).in = f;
    }

    // The pyramid builds from the bottom, box by box.
    int f = 18;
    for (int layer = 0; layer < 5; ++layer)
        for (int place = 0; place < 5 - layer; ++place, f += 4) {
            Vec c = boxAt(layer, place);
            Transform t = at(c.x, c.y);
            t.position = Prop{};
            t.position.key(f, {c.x, c.y - 60}, Ease::Back).key(f + 10, {c.x, c.y});
            t.scale = Prop{};
            t.scale.key(f, {30, 30}, Ease::Back).key(f + 10, {100, 100});
            int l = art.shapes("box", boxArt(false), std::move(t));
            art.layer(l).in = f;
            if (place == climbPlace[layer]) {
                int lit = climbFrames[layer] - 1;
                Transform g = at(c.x, c.y);
                g.scale = Prop{};
                // At 112% the box is about 62.7 by 47, still inside the 66 by 48 grid, so this key
                // does not make it cover its neighbours.
                g.scale.key(lit, {60, 60}, Ease::Back).key(lit + 8, {112, 112}, Ease::InOut).key(lit + 14, {100, 100});
                int on = art.shapes("lit box", boxArt(true), std::move(g));
                art.layer(on).in = lit;
                art::twinkle(art, {c.x + boxW / 2, c.y - boxH / 2}, 30, palette::white, lit + 2, 40, pyramidFrames - 6);
            }
        }

    art::LetterStyle style;
    style.edgeWidth = 5;
    sweepWord(art, "FINAL ROUND", 70, {canvasW / 2, 52}, titleSwoosh - 1, true, style);

    ClipFile clip(art);
    clip.label("swoosh", titleSwoosh);
    for (int i = 0; i < 5; ++i) {
        // Labels count from 1 at the bottom layer. They take the frame as it stands, while the
        // artwork above uses it less one; both mean the same picture.
        clip.label("climb" + std::to_string(i + 1), climbFrames[i]);
        clip.label("show" + std::to_string(i + 1), showFrames[i]);
    }
    clip.script(pyramidFrames, act::stop());
    return {"anim/round5_intro.clip", clip.text()};
}

}  // namespace

// Rounds 1 to 4 each give a round intro followed by a bonus intro; the pyramid comes last and
// takes the name of round 5.
std::vector<GeneratedClip> introClips() {
    std::vector<GeneratedClip> out;
    for (int round = 1; round <= 4; ++round) {
        out.push_back(roundIntro(round));
        out.push_back(bonusIntro(round));
    }
    out.push_back(pyramidIntro());
    return out;
}

}  // namespace contentgen
