#pragma once
#include <memory>
#include <string>

#include "platform/core/Signal.h"
#include "platform/image/ImageDecoder.h"

namespace platform {
class BitmapData;
}

// Reads one picture file (PNG or JPEG) through the content lookup and hands its pixels, as a new
// transparent picture, to signal on a later frame; null when the file will not decode. A path
// that is in neither folder answers null at once, within load. The picture keeps the file's
// bytes and lets its pixels go while nothing shows it (BitmapData::setRemake).
class BitmapFile {
public:
    BitmapFile() = default;
    BitmapFile(const BitmapFile&) = delete;
    BitmapFile& operator=(const BitmapFile&) = delete;
    // A decode still pending is dropped: nothing reaches signal afterwards.
    ~BitmapFile();

    platform::Signal<std::shared_ptr<platform::BitmapData>> signal;

    void load(const std::string& path);

    // Whether the content lookup finds the path.
    static bool exists(const std::string& path);

private:
    platform::ImageLoad decoding_;
};
