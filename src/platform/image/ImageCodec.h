#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Bitmap.h"

namespace platform {

enum class ImageFormat { Unknown, Png, Jpeg };

// Told by the first bytes (PNG signature, JPEG start-of-image), never by a file name.
ImageFormat sniffImageFormat(std::span<const std::uint8_t> bytes);

// Checked before any pixels are allocated, from the PNG header or the JPEG frame header, so a
// small hostile file cannot make us reserve gigabytes.
struct ImageLimits {
    std::size_t maxBytes = 32u << 20;
    int maxWidth = 8192;
    int maxHeight = 8192;
    std::uint64_t maxPixels = 16u << 20;
};

// A PNG or JPEG picture as premultiplied ARGB32 (RGB24 for a PNG without alpha, which then is
// not transparent). nullptr when the bytes are not a whole, valid picture within the limits;
// *error (when given) then says why.
std::shared_ptr<BitmapData> decodeImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                                        const ImageLimits& limits = {});

// Same pixels give the same bytes. Empty for a freed or empty picture.
std::vector<std::uint8_t> encodePng(const BitmapData& bitmap);
// quality 1..100 (clamped). JPEG has no alpha: transparent pixels come out as if over black.
std::vector<std::uint8_t> encodeJpeg(const BitmapData& bitmap, int quality = 90);
// Writes encodePng's bytes in one step (see writeAtomically); false when nothing was written.
bool savePng(const BitmapData& bitmap, const std::filesystem::path& file);

}  // namespace platform
