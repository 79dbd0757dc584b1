// A clip's artwork drawn band by band must look like the whole Lottie rendered at once, and
// what it says changed between two frames must hold everything that did.
#include <gtest/gtest.h>
#include <cairo.h>
#include <rlottie.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClipTestSupport.h"
#include "platform/clip/ClipArtwork.h"
#include "platform/clip/ClipBands.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Graphics.h"

using namespace platform;
using json = nlohmann::ordered_json;

namespace {

// The background rectangle is exactly this size, and the slider's last key sits on frame kFrames -
// 1. Changing one of these numbers means changing those shapes and the render counts the cases
// expect.
constexpr int kW = 48, kH = 32, kFrames = 24;

// Wraps a value as a Lottie property that is not animated: `a` is 0 and `k` holds the value
// itself. In keyed() `a` is 1 and `k` holds keyframes.
json fixed(json v) { return {{"a", 0}, {"k", std::move(v)}}; }

// Keyframes at the given times, eased the same way each step.
json keyed(std::vector<std::pair<double, json>> keys) {
    json k = json::array();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        json key = {{"t", keys[i].first}, {"s", keys[i].second}};
        // The easing handles describe the way to the next key, so the last key gets none.
        if (i + 1 < keys.size()) {
            key["i"] = {{"x", json::array({0.4})}, {"y", json::array({1})}};
            key["o"] = {{"x", json::array({0.6})}, {"y", json::array({0})}};
        }
        k.push_back(key);
    }
    return {{"a", 1}, {"k", k}};
}

// The anchor is the origin and the scale 100 percent, so `p` alone says where the layer's own (0,
// 0) lands. Callers that need another scale overwrite `s` afterwards.
json transform(json p, json r = fixed(0), json o = fixed(100)) {
    return {{"o", o}, {"r", r}, {"p", p}, {"a", fixed({0, 0, 0})}, {"s", fixed({100, 100, 100})}};
}
json at(double x, double y) { return transform(fixed({x, y, 0})); }

// The rectangle is centred on the layer's origin, so the layer's position is its middle: 48 by 32
// at (24, 16) spans 0 to 48 and 0 to 32, the whole canvas but for the corners rounded by 3. The
// group's own transform goes last in its item list and changes nothing.
json rect(double w, double h, std::vector<double> rgba) {
    json tr = {{"ty", "tr"}, {"p", fixed({0, 0})}, {"a", fixed({0, 0})}, {"s", fixed({100, 100})},
               {"r", fixed(0)}, {"o", fixed(100)}};
    return json::array({{{"ty", "gr"},
                         {"it", json::array({{{"ty", "rc"}, {"d", 1}, {"s", fixed({w, h})}, {"p", fixed({0, 0})}, {"r", fixed(3)}},
                                             {{"ty", "fl"}, {"c", fixed(rgba)}, {"o", fixed(100)}, {"r", 1}},
                                             tr})}}});
}

// `ty` is Lottie's layer type: 0 a precomp, 2 an image, 3 a null, 4 shapes, 13 a camera. A layer
// shows from `ip` up to but not including `op`, so the defaults cover frames 0 to 23.
json layer(int ty, int ind, json ks, int ip = 0, int op = kFrames) {
    return {{"ty", ty}, {"ind", ind}, {"ip", ip}, {"op", op}, {"st", 0}, {"sr", 1}, {"ks", std::move(ks)}};
}
json shapes(int ind, json ks, json items, int ip = 0, int op = kFrames) {
    json l = layer(4, ind, std::move(ks), ip, op);
    l["shapes"] = std::move(items);
    return l;
}
// Works on its own copy and returns it, so calls can be nested to set several keys. A key the
// layer already has is replaced, which is how the expression case swaps a whole transform.
json with(json l, const char* key, json v) {
    l[key] = std::move(v);
    return l;
}

// A list, not a brace-initialised json: one layer in braces would be that layer, not a list.
json lottie(std::vector<json> layersTopFirst, json assets = json::array()) {
    json layers = json::array();
    for (auto& l : layersTopFirst) layers.push_back(std::move(l));
    return {{"v", "5.5.2"}, {"fr", 30}, {"ip", 0}, {"op", kFrames}, {"w", kW}, {"h", kH}, {"ddd", 0},
            {"assets", std::move(assets)}, {"layers", std::move(layers)}};
}

const std::vector<double> grey{0.5, 0.5, 0.55, 1}, red{0.9, 0.2, 0.1, 1}, blue{0.1, 0.3, 0.9, 0.7},
    green{0.2, 0.8, 0.3, 0.8};
// Index 90 stays clear of the small numbers the cases give their layers, since an index is what
// `parent` refers to.
json background() { return shapes(90, at(24, 16), rect(48, 32, grey)); }
// The keys lie on the first and the last frame, so the layer is under way during the whole default
// timeline and its band is expected to be rendered kFrames times.
json slider(int ind) { return shapes(ind, transform(keyed({{0, {4, 16, 0}}, {23, {44, 12, 0}}})), rect(14, 10, red)); }

// The pixels travel inside the document as a data URI (`e` is 1), so the cases that use the
// picture need no resource folder.
json tinyPicture() {
    return {{"id", "pic"}, {"w", 4}, {"h", 4}, {"u", ""}, {"e", 1},
            {"p", "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAYAAACp8Z5+AAAAMklEQVR4nCXJUQ0AMAwC0ZM4SUipnMqpg+6yfZBHAOgsvboaOBajeVIO5fN1GJ+xGM0F6+8o7xYB4WYAAAAASUVORK5CYII="}};
}

// The largest difference in one of the four 8-bit channels: 0xff102030 against 0xff132031 gives 3,
// not 4. Both bytes become int before the subtraction, which would otherwise wrap around in
// unsigned arithmetic.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)));
    return d;
}

// Rows lie one after another without padding, pixel (x, y) at y * width + x. drawn() and whole()
// both fill this layout with premultiplied ARGB, so their results can be compared index by index.
struct Picture {
    int width, height;
    std::vector<std::uint32_t> px;
};

// Draws one clip frame through the artwork onto a fresh transparent surface, with the scale set on
// the cairo context as a caller showing the clip enlarged would.
Picture drawn(ClipArtwork& art, int clipFrame, double scale, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    art.draw(cr, clipFrame, 1.0);
    cairo_destroy(cr);
    // Cairo may still hold drawing back; the flush must come before the pixels are read directly.
    cairo_surface_flush(s);
    Picture p{w, h, std::vector<std::uint32_t>(std::size_t(w) * h)};
    for (int y = 0; y < h; ++y) {
        // The stride is counted in bytes and may exceed 4 * w, so the offset is added to the byte
        // pointer before the cast and the rows are copied one at a time.
        auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                           y * cairo_image_surface_get_stride(s));
        std::copy(row, row + w, p.px.begin() + std::size_t(y) * w);
    }
    cairo_surface_destroy(s);
    return p;
}

// The reference picture: rlottie draws all layers at once. The final false lets it fill w by h
// without keeping the aspect ratio, so a height rounded to whole pixels leaves no empty border.
Picture whole(rlottie::Animation& a, int frame, int w, int h) {
    Picture p{w, h, std::vector<std::uint32_t>(std::size_t(w) * h)};
    a.renderSync(std::size_t(frame), rlottie::Surface(p.px.data(), std::size_t(w), std::size_t(h), std::size_t(w) * 4), false);
    return p;
}

// Drawing each frame band by band against rendering the whole, and the areas said to change
// between frames against where the pixels did; afterPass sees the artwork once every frame was
// drawn in order, before the extra steps.
//
// Exact equality cannot be had: on an edge rlottie mixes a layer into what lies under it by its
// coverage, which a band rendered alone no longer knows, so a band laid over another comes out
// up to 1 off per channel there; where translucent edges of one band pile up, a little more.
std::unique_ptr<ClipArtwork> compareOverTimeline(const std::string& text, const std::string& resources, double width,
                                                 double height, int clipFrames, double scale,
                                                 const std::vector<std::pair<int, int>>& extraSteps,
                                                 const std::function<void(ClipArtwork&)>& afterPass,
                                                 int slack) {
    std::string error;
    auto art = ClipArtwork::load(text, resources, width, height, clipFrames, error);
    EXPECT_TRUE(art) << error;
    // The final false turns off rlottie's model cache, which is looked up by key. All calls pass
    // the same key, so with the cache on a later case could be handed an earlier case's model.
    auto full = rlottie::Animation::loadFromData(text, "", resources, false);
    EXPECT_TRUE(full);
    // The EXPECT checks above report a failed load but do not leave the function. The null result
    // lets the caller's ASSERT end the test.
    if (!art || !full) return nullptr;
    // Rounded to whole pixels: 48 by 32 at scale 2 gives 96 by 64.
    int w = int(std::lround(width * scale)), h = int(std::lround(height * scale));
    std::vector<std::pair<int, int>> steps;
    // Clip frames count from 1, so a `from` of 0 means nothing was drawn before. For 24 frames the
    // steps run (0, 1), (1, 2) up to (23, 24).
    for (int c = 1; c <= clipFrames; ++c) steps.push_back({c - 1, c});
    steps.push_back({0, 0});  // the pass is over
    steps.insert(steps.end(), extraSteps.begin(), extraSteps.end());
    int worst = 0;
    // As the stage does: `from` was the last frame drawn.
    Picture last{w, h, {}};
    int lastFrame = 0;
    for (auto [from, to] : steps) {
        // The (0, 0) marker draws nothing. afterPass must run here because the extra steps may
        // draw further frames and so raise the render counts it checks.
        if (to == 0) {
            afterPass(*art);
            continue;
        }
        SCOPED_TRACE("clip frame " + std::to_string(from) + " to " + std::to_string(to));
        // A step that continues from the last frame reuses its pixels; any other draws `from`
        // first. After the pass over 24 frames, (24, 1) reuses frame 24, while (3, 17) finds frame
        // 1 last drawn and draws 3 anew. On the very first step `before` is empty, and the loop
        // moves on before reading it.
        Picture before = from >= 1 && from != lastFrame ? drawn(*art, from, scale, w, h) : last;
        // Asked before the new frame is drawn, as the stage asks.
        std::optional<std::vector<Rectangle>> areas;
        if (from >= 1) areas = art->changedAreas(from, to, Matrix::scaling(scale, scale));
        Picture now = drawn(*art, to, scale, w, h);
        // The artwork itself translates the clip frame into the Lottie frame, so both pictures
        // show the same moment even when the timeline does not start at 0.
        Picture want = whole(*full, art->lottieFrame(to), w, h);
        // The worst difference is gathered over all steps and judged once after the loop, so one
        // bad frame gives one failure rather than thousands.
        for (std::size_t i = 0; i < now.px.size(); ++i) worst = std::max(worst, channelDistance(now.px[i], want.px[i]));
        last = now;
        lastFrame = to;
        if (from < 1) continue;
        // Without areas there is nothing to look in, and the optional must not be dereferenced
        // below.
        if (!areas) {
            ADD_FAILURE() << "no areas told";
            continue;
        }
        int missed = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Both pictures come from the artwork, so they are compared exactly; the slack is
                // only for the comparison with rlottie's whole picture.
                if (now.px[std::size_t(y) * w + x] == before.px[std::size_t(y) * w + x]) continue;
                // Counts a changed pixel whose centre lies in none of the areas. The areas are in
                // clip units, so the centre is scaled back: pixel 10 at scale 2 is tested at 5.25.
                // Areas larger than the change pass, as the rule is only that nothing may be
                // missed.
                missed += std::none_of(areas->begin(), areas->end(), [&](const Rectangle& r) {
                    return r.contains((x + 0.5) / scale, (y + 0.5) / scale);
                });
            }
        EXPECT_EQ(missed, 0);
    }
    EXPECT_LE(worst, slack);
    return art;
}

}  // namespace

TEST(ClipArtwork, BandsDrawnOverEachOtherLookLikeTheWholeLottie) {
    // `td` marks the layer as a matte source and `tt` makes the layer listed right after it show
    // only through the source's alpha, so the two must stay neighbours. The source moves until
    // frame 20, hence 21 renders for frames 0 to 20.
    json matteSource = with(shapes(4, transform(keyed({{0, {10, 16, 0}}, {20, {38, 16, 0}}})), rect(20, 20, grey)), "td", 1);
    json matted = with(shapes(5, at(24, 16), rect(40, 14, blue)), "tt", 1);
    // All tangents are zero, so the path's sides are straight lines between its three corners.
    auto triangle = [](std::vector<std::vector<double>> v) {
        json zero = {{0, 0}, {0, 0}, {0, 0}};
        return json{{"c", true}, {"i", zero}, {"o", zero}, {"v", v}};
    };
    json stillMask = json::array({{{"mode", "a"}, {"inv", false}, {"o", fixed(100)},
                                   {"pt", fixed(triangle({{0, 0}, {30, 4}, {8, 28}}))}}});
    // A copy, so that replacing its path leaves stillMask as it was. The last key is on frame 18,
    // and the 19 renders expected are frames 0 to 18: the band also counts as changing before the
    // first key on frame 2.
    json movingMask = stillMask;
    movingMask[0]["pt"] = keyed({{2, json::array({triangle({{0, 0}, {30, 4}, {8, 28}})})},
                                 {18, json::array({triangle({{10, 2}, {40, 10}, {4, 30}})})}});
    json precompMoving = {{"id", "inner"}, {"layers", json::array({slider(1), shapes(2, at(10, 10), rect(8, 8, green))})}};
    json precompStill = {{"id", "still"}, {"layers", json::array({shapes(1, at(30, 20), rect(10, 6, blue))})}};
    // `st` shifts the time inside the precomp. With 4, the slider inside is only at its frame 19
    // when the outer timeline ends on 23, so it is still moving on the last frame.
    auto precomp = [](int ind, const char* ref, int st) {
        json l = with(with(with(layer(0, ind, at(0, 0)), "refId", ref), "w", kW), "h", kH);
        l["st"] = st;
        return l;
    };
    auto picture = [](int ind, json ks) { return with(layer(2, ind, std::move(ks)), "refId", "pic"); };
    // Scaled to 600 by 500 percent, the 4 by 4 picture covers 24 by 20 from (4, 4), enough to lie
    // under the slider's path.
    json bigPicture = transform(fixed({4, 4, 0}));
    bigPicture["s"] = fixed({600, 500, 100});

    json later = lottie({shapes(3, at(26, 14), rect(12, 16, green)), slider(2), background()});
    // The timeline now runs over frames 5 to 28, still 24 of them. The layers need the later `op`
    // as well, or they would vanish from frame 24 on.
    later["ip"] = 5;
    later["op"] = kFrames + 5;
    for (auto& l : later["layers"]) l["op"] = kFrames + 5;

    struct Case {
        const char* what;
        json doc;
        std::vector<std::uint64_t> renders;  // per band, bottom first, after one pass over every frame
        int slack = 1;                       // per channel
    };
    // Layers are listed top first but the render counts bottom first. In the last case the blue
    // layer leaves at frame 11, so the lowest band settles after frames 0 to 11, 12 renders; the
    // green one arrives at 10, so the top band takes 0 to 10, 11 renders. In the parent case a
    // layer without keys of its own moves because its parent does, while an unkeyed layer under a
    // still parent stays still.
    std::vector<Case> cases = {
        {"still only", lottie({shapes(2, at(20, 12), rect(10, 10, red)), background()}), {1}},
        {"moving only", lottie({slider(1)}), {kFrames}},
        {"still under and over what moves",
         lottie({shapes(3, at(26, 14), rect(12, 16, green)), slider(2), background()}), {1, kFrames, 1}, 2},
        {"a timeline that starts after 0", later, {1, kFrames, 1}, 2},
        {"a moving matte over a still layer",
         lottie({shapes(6, at(40, 6), rect(6, 6, red)), matteSource, matted, background()}), {1, 21, 1}},
        {"a still layer under a moving parent, a moving layer under a still one",
         lottie({with(shapes(6, at(4, 4), rect(6, 6, blue)), "parent", 1),
                 with(shapes(5, at(2, 2), rect(8, 6, green)), "parent", 4),
                 layer(3, 4, transform(keyed({{0, {0, 0, 0}}, {23, {30, 10, 0}}}))),
                 with(slider(3), "parent", 1), shapes(1, at(12, 20), rect(10, 10, grey))}),
         {1, kFrames, 1}},
        {"a precomp that moves inside, and one that does not",
         lottie({precomp(3, "still", 0), precomp(2, "inner", 4), background()}, json::array({precompMoving, precompStill})),
         {1, kFrames, 1}, 3},
        {"a moving mask and a still one",
         lottie({with(shapes(3, at(30, 16), rect(30, 30, red)), "masksProperties", stillMask),
                 with(shapes(2, at(20, 16), rect(30, 30, blue)), "masksProperties", movingMask), background()}),
         {1, 19, 1}},
        {"a picture under and over what moves",
         lottie({picture(3, transform(fixed({30, 20, 0}))), slider(2), picture(1, bigPicture)}, json::array({tinyPicture()})),
         {1, kFrames, 1}, 2},
        {"a layer arriving late and one leaving early",
         lottie({shapes(4, at(36, 8), rect(8, 8, green), 10), slider(3), shapes(2, at(12, 24), rect(14, 6, blue), 0, 11),
                 background()}),
         {12, kFrames, 11}, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Shown at twice its size, as on a phone; then a jump back to the start and one ahead.
        auto art = compareOverTimeline(c.doc.dump(), "", kW, kH, kFrames, 2, {{kFrames, 1}, {3, 17}}, [&](ClipArtwork& a) {
            // Each frame drawn once: a still band was rendered until it stopped changing.
            ASSERT_EQ(a.bands(), c.renders.size());
            // The counts are exact in both directions: one too many means a still band was
            // rendered again, one too few that a frame was skipped.
            for (std::size_t b = 0; b < a.bands(); ++b) EXPECT_EQ(a.bandRenders(b), c.renders[b]) << "band " << b;
        }, c.slack);
        ASSERT_TRUE(art);
    }
}

TEST(ClipArtwork, AGeneratedPuzzleClipLooksTheSameBandedOverItsWholeTimeline) {
    std::string error;
    auto doc = ClipDocument::readFile(cliptest::fixture("puzzle_wall.clip"), error);
    ASSERT_TRUE(doc) << error;
    ASSERT_TRUE(doc->lottie);
    // Takes the highest scripted frame and reads the target of its first action, so the fixture
    // must end its timeline with a script that begins with a goto.
    int loopStart = doc->scripts.rbegin()->second.front().frame;
    std::vector<std::uint64_t> atLoop;
    // The extra step is the loop's jump back to loopStart, checked like a step of normal play. It
    // comes after atLoop was filled, so its renders are not in those counts.
    auto art = compareOverTimeline(*doc->lottie, doc->resourcePath, doc->width, doc->height, doc->frames, 540.0 / 640,
                                   {{doc->frames - 1, loopStart}}, [&](ClipArtwork& a) {
                                       for (std::size_t b = 0; b < a.bands(); ++b) atLoop.push_back(a.bandRenders(b));
                                   }, 1);
    ASSERT_TRUE(art);
    // The still wall under the writing hand, the brick over it: three bands.
    ASSERT_EQ(art->bands(), 3u);
    EXPECT_GE(atLoop[1], std::uint64_t(doc->frames));
    // Round the loop again: only the hand is rendered.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 540, 304);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, 540.0 / 640, 540.0 / 640);
    // Plays the loop's frames once more on the same artwork at the same scale, so whatever is
    // still cached can be used.
    for (int f = loopStart; f < doc->frames; ++f) art->draw(cr, f, 1.0);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    EXPECT_EQ(art->bandRenders(0), atLoop[0]);
    EXPECT_EQ(art->bandRenders(2), atLoop[2]);
    // All but 8 of the loop's frames must be rendered anew. Some may come from the cache;
    // loopStart, for one, was the last frame drawn before this round.
    EXPECT_GE(art->bandRenders(1), atLoop[1] + (doc->frames - loopStart) - 8);
    // Kept: one frame of each still band, the hand's last few and the picture they make.
    EXPECT_LE(art->cachedBytes(), (2 + ClipArtwork::kCacheEntries + 1) * 540u * 304 * 4);
}

TEST(ClipArtwork, WhatCannotBeJudgedStaysOneBandAndNothingHangs) {
    // Precomp a holds b and b holds a. Following the references without noticing the circle would
    // never end.
    json loop = lottie({with(with(layer(0, 1, at(0, 0)), "refId", "a"), "w", kW)},
                       json::array({{{"id", "a"}, {"layers", json::array({with(layer(0, 1, at(0, 0)), "refId", "b")})}},
                                    {{"id", "b"}, {"layers", json::array({with(layer(0, 1, at(0, 0)), "refId", "a")})}}}));
    // Here two bands are expected: the background can still be judged and stays on its own below,
    // while the two layers in the circle count as never still.
    json parents = lottie({with(shapes(1, at(4, 4), rect(4, 4, red)), "parent", 2),
                           with(shapes(2, at(4, 4), rect(4, 4, red)), "parent", 1), background()});
    // The expression sits in `x` of the position, next to a `k` that looks fixed, so reading only
    // `a` and `k` would take the layer for still.
    json expression = lottie({slider(2), with(shapes(1, at(4, 4), rect(4, 4, red)), "ks",
                                              transform({{"a", 0}, {"k", {1, 2, 0}}, {"x", "wiggle(1,2)"}}))});
    // The same background without `tm` would be a still band under the slider; with it, the two
    // share one band.
    json remapped = lottie({slider(2), with(background(), "tm", fixed(0))});
    json odd = lottie({1, "two", json::array()});
    // The background is still and lowest, yet a camera in the document keeps it from getting a
    // band of its own.
    json camera = lottie({slider(3), layer(13, 2, at(0, 0)), background()});
    struct Case {
        const char* what;
        json doc;
        std::size_t bands;  // the last of them never still
    };
    for (auto& c : std::vector<Case>{{"precomps that hold each other", loop, 1},
                                     {"parents that hang from each other", parents, 2},
                                     {"an expression", expression, 1},
                                     {"a time remap", remapped, 1},
                                     {"layers that are not layers", odd, 1},
                                     {"a camera", camera, 1}}) {
        SCOPED_TRACE(c.what);
        auto bands = splitLottie(c.doc);
        ASSERT_EQ(bands.size(), c.bands);
        // kNever on the top band means no frame of it may be kept as its final picture.
        EXPECT_EQ(bands.back().stillFrom, ClipBand::kNever);
    }
}

// The stage redraws only what the playing clip says changed, with the pixels of a full redraw.
TEST(ClipArtwork, PartialRedrawOfAPlayingClipMatchesAFullRedraw) {
    runtime().resetClock();
    // Two scenes alike except for the redraw mode, each with its own stage and clip, so nothing
    // drawn in one can help the other.
    struct Scene {
        std::shared_ptr<Stage> stage = Stage::create(200, 160);
        std::shared_ptr<MovieClip> clip = cliptest::loadClip("puzzle_wall.clip");
        std::shared_ptr<Shape> over = make<Shape>();
        explicit Scene(bool partial) {
            stage->setPartialRedraw(partial);
            stage->setColor(0x203040);
            clip->setScaleX(200.0 / 640);
            clip->setScaleY(200.0 / 640);
            // With half a pixel of offset the changed areas do not fall on pixel borders, so a
            // region rounded inwards would leave old pixels along its edge.
            clip->setY(20.5);
            stage->addChild(clip);
            // The translucent patch overlaps the clip: redrawing a region without what lies under
            // it, or blending the patch twice, would change its colour.
            over->graphics().beginFill(0xffcc00, 0.6);
            over->graphics().drawRect(0, 0, 30, 20);
            over->setX(150);
            over->setY(60);
            stage->addChild(over);
        }
    };
    Scene part(true), full(false);
    ASSERT_TRUE(part.clip && full.clip);
    auto same = [](Scene&) {};
    // `small` demands that the step redraws less than a quarter of the stage. False makes no claim
    // about the area; the pixels must match either way.
    struct Step {
        std::string what;
        std::function<void(Scene&)> change;
        bool small;
    };
    std::vector<Step> steps;
    steps.push_back({"first frame", same, false});
    // Ten steps more than the clip has frames, so play goes on past the length of the timeline.
    // The area is checked from step 41 on.
    for (int i = 0; i < part.clip->totalFrames() + 10; ++i) steps.push_back({"playing " + std::to_string(i), same, i > 40});
    steps.push_back({"stopped", [](Scene& s) { s.clip->stop(); }, true});
    steps.push_back({"still stopped", same, true});
    steps.push_back({"a jump back to the start", [](Scene& s) { s.clip->gotoAndStop(2); }, false});
    steps.push_back({"translucent", [](Scene& s) { s.clip->setAlpha(0.5); }, false});
    steps.push_back({"playing faded", [](Scene& s) { s.clip->gotoAndPlay(60); }, false});
    steps.push_back({"and on", same, true});
    steps.push_back({"drawn on as it plays on",
                     [](Scene& s) {
                         s.clip->graphics().beginFill(0x00ff80);
                         s.clip->graphics().drawRect(20, 300, 40, 30);
                     },
                     false});
    steps.push_back({"moved", [](Scene& s) { s.clip->setX(3.25); }, false});
    steps.push_back({"and on again", same, true});
    for (auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Both scenes take the change before the one frame they share, which keeps their playheads
        // together. The assertion after it guards the pixel comparison, which would mean nothing
        // on different frames.
        step.change(part);
        step.change(full);
        runtime().runFrame();
        ASSERT_EQ(part.clip->currentFrame(), full.clip->currentFrame());
        auto& p = part.stage->render();
        auto& f = full.stage->render();
        int differ = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x) differ += p.getPixel32(x, y) != f.getPixel32(x, y);
        EXPECT_EQ(differ, 0);
        double area = 0;
        // Overlapping regions are counted twice, so the sum can only overstate the area redrawn.
        // The limit for a small step is 200 * 160 / 4 = 8000 pixels.
        for (auto& r : part.stage->changedRegions()) area += r.width * r.height;
        if (step.small) {
            EXPECT_LT(area, 200 * 160 / 4);
        }
    }
}
