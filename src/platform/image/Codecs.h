#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/image/ImageCodec.h"

// The format decoders behind decodeImage; internal to the image area.
namespace platform::detail {

// Empty when a width x height picture fits the limits, else the reason.
std::string sizeProblem(std::uint64_t width, std::uint64_t height, const ImageLimits& limits);

std::shared_ptr<BitmapData> decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                      std::string& error);
std::shared_ptr<BitmapData> decodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                       std::string& error);

}  // namespace platform::detail
