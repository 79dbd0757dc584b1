/*
 * Picks a decoder by the leading bytes and keeps the input limits around it. decodeImage turns
 * away an oversized input first, then hands the bytes to decodePng or decodeJpeg, which return a
 * bitmap or fill in a reason. sizeProblem gives both decoders the same wording for a refused size.
 */
#include "platform/image/ImageCodec.h"

#include <algorithm>
#include <array>

#include "platform/image/Codecs.h"
#include "platform/io/Files.h"

namespace platform {

ImageFormat sniffImageFormat(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::uint8_t, 8> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::array<std::uint8_t, 3> jpeg{0xff, 0xd8, 0xff};
    auto startsWith = [&](auto& magic) {
        // The length test comes first because std::equal reads as many input bytes as the
        // signature has.
        return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
    };
    if (startsWith(png)) return ImageFormat::Png;
    if (startsWith(jpeg)) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

namespace detail {

std::string sizeProblem(std::uint64_t width, std::uint64_t height, const ImageLimits& limits) {
    auto size = std::to_string(width) + " x " + std::to_string(height);
    if (width == 0 || height == 0) return "empty picture (" + size + ")";
    // The sides are 64-bit, so the product of two 32-bit header values cannot wrap. With the
    // default limits 8192 x 4096 passes both side checks but is refused for its 33,554,432 pixels,
    // over 16,777,216.
    if (width > std::uint64_t(limits.maxWidth) || height > std::uint64_t(limits.maxHeight) ||
        width * height > limits.maxPixels)
        return "picture too large (" + size + ")";
    return {};
}

}  // namespace detail

std::shared_ptr<BitmapData> decodeImage(std::span<const std::uint8_t> bytes, std::string* error,
                                        const ImageLimits& limits) {
    std::string why;
    std::shared_ptr<BitmapData> bitmap;
    if (bytes.size() > limits.maxBytes) {
        why = "file too large (" + std::to_string(bytes.size()) + " bytes)";
    } else {
        switch (sniffImageFormat(bytes)) {
            case ImageFormat::Png: bitmap = detail::decodePng(bytes, limits, why); break;
            case ImageFormat::Jpeg: bitmap = detail::decodeJpeg(bytes, limits, why); break;
            case ImageFormat::Unknown: why = bytes.empty() ? "no data" : "not a PNG or JPEG picture"; break;
        }
    }
    if (error) *error = bitmap ? std::string() : why;
    return bitmap;
}

bool savePng(const BitmapData& bitmap, const std::filesystem::path& file) {
    auto bytes = encodePng(bitmap);
    return !bytes.empty() && writeAtomically(file, bytes);
}

}  // namespace platform
