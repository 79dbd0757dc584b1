#include "tesmo/mobile/updates/BitmapFile.h"

#include "platform/core/Bitmap.h"
#include "platform/io/Files.h"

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
    decoding_ = platform::ImageDecoder::decode(std::move(*bytes), [this](std::shared_ptr<platform::BitmapData> decoded,
                                                                         const std::string&) {
        if (!decoded) {
            signal.dispatch(nullptr);
            return;
        }
        auto picture = std::make_shared<platform::BitmapData>(decoded->width(), decoded->height(), true, 0x00000000);
        picture->draw(*decoded, {}, false);
        signal.dispatch(std::move(picture));
    });
}
