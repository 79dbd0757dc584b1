#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/ImageCodec.h"

namespace platform {

// bitmap is nullptr when the picture could not be had; error then says why.
using ImageDone = std::function<void(std::shared_ptr<BitmapData> bitmap, const std::string& error)>;

namespace detail {
struct ImageJob;
}

// Refers to one pending picture; copies refer to the same one. Dropping it does not cancel.
class ImageLoad {
public:
    ImageLoad() = default;
    explicit ImageLoad(std::weak_ptr<detail::ImageJob> job) : job_(std::move(job)) {}

    // The callback will not run after this, and the picture is not decoded. Harmless when done.
    void cancel();
    // True until the callback has started or the load was cancelled.
    bool pending() const;

private:
    std::weak_ptr<detail::ImageJob> job_;
};

// Decodes in the completions phase of a later frame and calls done there, exactly once unless
// cancelled; never inside the call, even for bytes that are plainly broken.
class ImageDecoder {
public:
    static ImageLoad decode(std::vector<std::uint8_t> bytes, ImageDone done, ImageLimits limits = {});
};

// Reads and decodes a file on a later frame, as ImageDecoder::decode; a missing, unreadable or
// broken file reports nullptr. The format comes from the bytes, not the file's name.
ImageLoad loadImageFile(std::filesystem::path file, ImageDone done, ImageLimits limits = {});

}  // namespace platform
