// Animation clips on a 1080 x 1920 stage: a 640 x 360 Lottie clip with a few shapes, shown
// 1080 wide, advanced and rendered one stage frame at a time; the same clip frozen; and the
// empty stage, so the clip's own share of a frame can be read off.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/clip/ClipDocument.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"

using namespace platform;
using json = nlohmann::ordered_json;

namespace {

// Serves as the Lottie out point, the clip's own frame count and the base of the last keyframe, so
// the three can't drift apart. At 30 frames a second it makes a two-second animation.
constexpr int kFrames = 60;

// A Lottie property that isn't animated: "a" is 0 and "k" holds the value itself, where moving()
// puts a list of keyframes.
json still(json k) { return {{"a", 0}, {"k", std::move(k)}}; }

// A value moving linearly from `from` over the whole animation to `to`.
json moving(json from, json to) {
    // The easing handles at (0, 0) and (1, 1) lie on the diagonal, which makes the motion linear.
    json first = {{"t", 0}, {"s", from}, {"e", to}, {"i", {{"x", {1}}, {"y", {1}}}}, {"o", {{"x", {0}}, {"y", {0}}}}};
    // The out point is exclusive, so the last key sits on frame 59, the last one shown. An x going
    // from 80 to 560 moves 480 / 59, about 8.1 units a frame.
    json last = {{"t", kFrames - 1}, {"s", to}};
    return {{"a", 1}, {"k", {first, last}}};
}

// The rlottie here reads a layer's rotation from "rz" only.
json transform(json position, json rotation = still(0), json scale = still({100, 100, 100})) {
    // Opacity and scale are percentages. With the anchor at the origin, a layer turns about the
    // point its shapes are centred on.
    return {{"o", still(100)}, {"rz", std::move(rotation)}, {"p", std::move(position)},
            {"a", still({0, 0, 0})}, {"s", std::move(scale)}};
}

// Colour channels run from 0 to 1, opacity from 0 to 100.
json fill(double r, double g, double b) {
    return {{"ty", "fl"}, {"c", still({r, g, b, 1})}, {"o", still(100)}, {"r", 1}};
}

json groupTransform() {
    return {{"ty", "tr"}, {"p", still({0, 0})}, {"a", still({0, 0})}, {"s", still({100, 100})},
            {"r", still(0)}, {"o", still(100)}};
}

// `items` must be a JSON array: the group's transform is appended to it, after the shapes and
// paints, before it is moved into the group.
json layer(int index, json ks, json items) {
    items.push_back(groupTransform());
    return {{"ty", 4}, {"ind", index}, {"ip", 0}, {"op", kFrames}, {"st", 0}, {"sr", 1}, {"ks", std::move(ks)},
            {"shapes", {{{"ty", "gr"}, {"it", std::move(items)}}}}};
}

json lottie() {
    json layers = json::array();
    // Front to back, as Lottie lists them.
    layers.push_back(layer(1, transform(moving({80, 300, 0}, {560, 60, 0}), moving(json::array({0}), json::array({360}))),
                           {{{"ty", "sr"}, {"sy", 1}, {"pt", still(5)}, {"p", still({0, 0})}, {"r", still(0)},
                             {"ir", still(24)}, {"is", still(0)}, {"or", still(56)}, {"os", still(0)}},
                            fill(1, 0.8, 0.1),
                            {{"ty", "st"}, {"c", still({0.4, 0.2, 0, 1})}, {"o", still(100)}, {"w", still(4)},
                             {"lc", 2}, {"lj", 2}}}));
    // Three growing ellipses side by side: x runs 60 to 160, 260 to 360 and 460 to 560, while each
    // drops from 80 to 280.
    for (int i = 0; i < 3; ++i)
        layers.push_back(layer(2 + i, transform(moving({60.0 + i * 200, 80, 0}, {160.0 + i * 200, 280, 0})),
                               {{{"ty", "el"}, {"d", 1}, {"s", moving({60, 60}, {120, 90})}, {"p", still({0, 0})}},
                                fill(0.2 + i * 0.3, 0.4, 0.9 - i * 0.3)}));
    layers.push_back(layer(5, transform(still({320, 180, 0}), moving(json::array({0}), json::array({90}))),
                           {{{"ty", "rc"}, {"d", 1}, {"s", still({300, 160})}, {"p", still({0, 0})}, {"r", still(24)}},
                            fill(0.9, 0.3, 0.4)}));
    // Centred at (320, 180) and 640 x 360 in size, this backdrop covers the whole composition, so
    // no pixel is left unpainted.
    layers.push_back(layer(6, transform(still({320, 180, 0})),
                           {{{"ty", "rc"}, {"d", 1}, {"s", still({640, 360})}, {"p", still({0, 0})}, {"r", still(0)}},
                            fill(0.1, 0.5, 0.3)}));
    return {{"v", "5.5.2"}, {"fr", 30}, {"ip", 0}, {"op", kFrames}, {"w", 640}, {"h", 360}, {"layers", layers}};
}

// Either step failing leaves `movie` null and throws with the reason, so no benchmark times a
// missing clip.
std::shared_ptr<MovieClip> makeClip() {
    json clip = {{"format", "clip"}, {"version", 1}, {"frames", kFrames}, {"lottie", lottie()}};
    std::string error;
    auto doc = ClipDocument::fromJson(clip, ".", error);
    auto movie = doc ? MovieClip::create(doc, &error) : nullptr;
    if (!movie) throw std::runtime_error("bench clip: " + error);
    movie->setWidth(1080);
    // Must follow setWidth, which sets the scale copied here: 1080 / 640 = 1.6875, giving a height
    // of 607.5.
    movie->setScaleY(movie->scaleX());
    movie->setY(780);
    return movie;
}

void BM_ClipAdvanceAndRender(benchmark::State& state) {
    auto stage = Stage::create(1080, 1920);
    auto clip = makeClip();
    stage->addChild(clip);
    for (auto _ : state) {
        runtime().runFrame();
        benchmark::DoNotOptimize(stage->render().surface());
    }
    // Read after the loop, once iterations() is final. The clip's count is a running total, so
    // dividing gives renders per stage frame.
    state.counters["renders/frame"] = double(clip->artworkRenders()) / double(state.iterations());
}
BENCHMARK(BM_ClipAdvanceAndRender)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ClipFrozen(benchmark::State& state) {
    auto stage = Stage::create(1080, 1920);
    auto clip = makeClip();
    stage->addChild(clip);
    clip->gotoAndStop(kFrames / 2);
    // Draws the stopped frame once outside the timed loop, so the first render isn't measured.
    stage->render();
    for (auto _ : state) {
        runtime().runFrame();
        benchmark::DoNotOptimize(stage->render().surface());
    }
    // Left as a total, not divided by iterations, and it includes the render before the loop.
    state.counters["renders"] = double(clip->artworkRenders());
}
BENCHMARK(BM_ClipFrozen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor the other figures are read against: one full-frame copy.
void BM_FullFrameCopy(benchmark::State& state) {
    BitmapData from(1080, 1920, false, 0xff336699), to(1080, 1920, false);
    for (auto _ : state) {
        to.copyPixels(from, from.rect(), {0, 0});
        benchmark::DoNotOptimize(to.surface());
    }
}
BENCHMARK(BM_FullFrameCopy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EmptyStage(benchmark::State& state) {
    auto stage = Stage::create(1080, 1920);
    for (auto _ : state) {
        runtime().runFrame();
        benchmark::DoNotOptimize(stage->render().surface());
    }
}
BENCHMARK(BM_EmptyStage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
