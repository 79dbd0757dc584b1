#pragma once
#include "support/Files.h"
#include "support/TempFolder.h"
#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/Bitmap.h"

// Pictures and files the image tests are made of.
namespace pictures {

// Every pixel a random valid premultiplied value (alpha 0..255 when transparent), so a round
// trip that rounds, drops alpha or swaps channels shows.
inline std::shared_ptr<platform::BitmapData> noise(int width, int height, bool transparent, unsigned seed = 7) {
    auto bitmap = std::make_shared<platform::BitmapData>(width, height, transparent);
    std::mt19937 rng(seed);
    auto* data = cairo_image_surface_get_data(bitmap->surface());
    int stride = cairo_image_surface_get_stride(bitmap->surface());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t a = transparent ? rng() % 256 : 255;
            auto channel = [&] { return a == 0 ? 0u : rng() % (a + 1); };
            std::uint32_t p = (a << 24) | (channel() << 16) | (channel() << 8) | channel();
            std::memcpy(data + y * stride + 4 * x, &p, 4);
        }
    bitmap->markDirty();
    return bitmap;
}

// Smooth opaque colour ramps: what JPEG keeps well.
inline std::shared_ptr<platform::BitmapData> gradient(int width, int height) {
    auto bitmap = std::make_shared<platform::BitmapData>(width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t r = 255u * x / (width - 1), g = 255u * y / (height - 1), b = (r + g) / 2;
            bitmap->setPixel32(x, y, 0xff000000u | (r << 16) | (g << 8) | b);
        }
    return bitmap;
}

// The visible pixel words row by row (without stride padding).
inline std::vector<std::uint32_t> pixels(const platform::BitmapData& bitmap) {
    cairo_surface_flush(bitmap.surface());
    auto* data = cairo_image_surface_get_data(bitmap.surface());
    int stride = cairo_image_surface_get_stride(bitmap.surface());
    std::vector<std::uint32_t> out(std::size_t(bitmap.width()) * bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y)
        std::memcpy(&out[std::size_t(y) * bitmap.width()], data + y * stride, 4 * std::size_t(bitmap.width()));
    // RGB24's spare byte is undefined.
    if (!bitmap.transparent())
        for (auto& p : out) p |= 0xff000000u;
    return out;
}

using ::TempFolder;

}  // namespace pictures
