// Decoding a full-screen phone picture (1080 x 1920), as PNG (opaque and with alpha) and as
// JPEG. The picture mixes gradients, rings and per-pixel noise so it compresses like a photo,
// not like a flat fill. Read the median of the repetitions.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/image/ImageCodec.h"

using namespace platform;

namespace {

constexpr int width = 1080, height = 1920;

std::shared_ptr<BitmapData> photoLike(bool transparent) {
    auto bitmap = std::make_shared<BitmapData>(width, height, transparent);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> grain(-10, 10);
    auto* data = cairo_image_surface_get_data(bitmap->surface());
    int stride = cairo_image_surface_get_stride(bitmap->surface());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double dx = x - width * 0.4, dy = y - height * 0.6, ring = std::sqrt(dx * dx + dy * dy);
            auto channel = [&](double v) { return std::uint32_t(std::clamp(int(v) + grain(rng), 0, 255)); };
            std::uint32_t r = channel(255.0 * x / width * 0.7 + 60 * std::sin(y / 90.0));
            std::uint32_t g = channel(255.0 * y / height * 0.8 + 40 * std::cos(x / 70.0));
            std::uint32_t b = channel(128 + 100 * std::sin(ring / 25.0));
            // A vignette that fades to half-transparent at the corners.
            std::uint32_t a = transparent ? std::uint32_t(std::clamp(255.0 - ring / 6, 128.0, 255.0)) : 255;
            auto premultiplied = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            std::uint32_t p = (a << 24) | (premultiplied(r) << 16) | (premultiplied(g) << 8) | premultiplied(b);
            std::memcpy(data + y * stride + 4 * x, &p, 4);
        }
    bitmap->markDirty();
    return bitmap;
}

void decode(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    std::string error;
    for (auto _ : state) {
        auto bitmap = decodeImage(bytes, &error);
        if (!bitmap) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(bitmap->surface());
    }
    state.counters["file_MiB"] = double(bytes.size()) / (1 << 20);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

}  // namespace

static void BM_DecodePng(benchmark::State& state) {
    // Made once per kind: every repetition decodes the same file.
    static const std::vector<std::uint8_t> files[] = {encodePng(*photoLike(false)), encodePng(*photoLike(true))};
    decode(state, files[state.range(0)]);
}
// 0: opaque (an RGB file), 1: with alpha (RGBA, premultiplied on load).
BENCHMARK(BM_DecodePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

static void BM_DecodeJpeg(benchmark::State& state) {
    static const auto bytes = encodeJpeg(*photoLike(false), 90);
    decode(state, bytes);
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
