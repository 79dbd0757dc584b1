#include "tesmo/mobile/updates/BitmapFile.h"

#include "platform/core/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Files.h"

namespace {

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The decoded pixels as a transparent picture that can let them go while nothing shows it: the
// file's bytes stay (a small part of the pixels' size) to make them again.
std::shared_ptr<platform::BitmapData> transparentCopy(const platform::BitmapData& decoded) {
    auto picture = std::make_shared<platform::BitmapData>(decoded.width(), decoded.height(), true, 0x00000000);
    picture->draw(decoded, {}, false);
    return picture;
}

std::shared_ptr<platform::BitmapData> remakeable(const platform::BitmapData& decoded, Bytes bytes) {
    auto picture = transparentCopy(decoded);
    picture->setRemake([bytes = std::move(bytes)]() -> std::shared_ptr<platform::BitmapData> {
        auto again = platform::decodeImage(*bytes, nullptr);
        return again ? transparentCopy(*again) : nullptr;
    });
    return picture;
}

}  // namespace

BitmapFile::~BitmapFile() { decoding_.cancel(); }

bool BitmapFile::exists(const std::string& path) { return platform::Files::resolveContent(path).has_value(); }

void BitmapFile::load(const std::string& path) {
    decoding_.cancel();
    auto file = platform::Files::resolveContent(path);
    auto bytes = file ? platform::readWholeFile(*file) : std::nullopt;
    if (!bytes) {
        signal.dispatch(nullptr);
        return;
    }
    Bytes kept = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    decoding_ = platform::ImageDecoder::decode(*kept, [this, kept](std::shared_ptr<platform::BitmapData> decoded,
                                                                   const std::string&) {
        if (!decoded) {
            signal.dispatch(nullptr);
            return;
        }
        signal.dispatch(remakeable(*decoded, kept));
    });
}
