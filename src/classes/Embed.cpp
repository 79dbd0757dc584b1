#include "classes/Embed.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "classes/FontFutura.h"
#include "classes/ImpactFont.h"
#include "classes/managers/Size.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/text/Fonts.h"
#include "tesmo/bitmap/Bitmap9Grid.h"
#include "tesmo/bitmap/bitmapDispose.h"
#include "tesmo/utils/wholeHalf.h"

namespace {

using platform::Files;

struct Assets {
    std::map<std::string, platform::Rectangle, std::less<>> frames;
    std::shared_ptr<platform::BitmapData> sheet;
    std::string factor;
    double scale = 1;
};

Assets& assets() {
    static Assets a;
    return a;
}

void reportMissing(const std::string& what) {
    platform::reportUncaught(std::make_exception_ptr(std::out_of_range("no embedded picture named " + what)));
}

platform::ImageLimits embedLimits() {
    // The sheet of the largest density is up to 4096 pixels square.
    platform::ImageLimits limits;
    limits.maxBytes = 64u << 20;
    limits.maxPixels = 4096u * 4096u;
    return limits;
}

std::shared_ptr<platform::BitmapData> decodeFile(const std::string& rel) {
    auto bytes = Files::readBytes(Files::Root::Application, rel);
    if (!bytes) return nullptr;
    return platform::decodeImage(*bytes, nullptr, embedLimits());
}

// A stand-alone picture, which lets its pixels go while nothing shows it (a slide not turned
// to yet) and decodes its file's bytes again when it shows.
std::shared_ptr<platform::BitmapData> decodeRemakeable(const std::string& rel) {
    auto bytes = Files::readBytes(Files::Root::Application, rel);
    if (!bytes) return nullptr;
    auto kept = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    auto picture = platform::decodeImage(*kept, nullptr, embedLimits());
    if (picture) picture->setRemake([kept] { return platform::decodeImage(*kept, nullptr, embedLimits()); });
    return picture;
}

std::map<std::string, platform::Rectangle, std::less<>> readIndex(const std::string& rel) {
    std::map<std::string, platform::Rectangle, std::less<>> frames;
    auto text = Files::readText(Files::Root::Application, rel);
    auto json = text ? platform::parseJson(*text) : std::nullopt;
    const nlohmann::json* all = json ? platform::jsonMember(*json, "frames") : nullptr;
    if (!all || !all->is_object()) return frames;
    for (auto it = all->begin(); it != all->end(); ++it) {
        const nlohmann::json* f = platform::jsonMember(it.value(), "frame");
        if (!f) continue;
        frames[it.key()] = {platform::jsonNumber(*f, "x"), platform::jsonNumber(*f, "y"), platform::jsonNumber(*f, "w"),
                            platform::jsonNumber(*f, "h")};
    }
    return frames;
}

bool registered(const std::string& family) {
    auto names = platform::Fonts::families();
    return std::find(names.begin(), names.end(), family) != names.end();
}

std::shared_ptr<platform::Sprite> anchored(std::shared_ptr<platform::Bitmap> picture, std::string_view ref_point) {
    auto sprite = platform::make<platform::Sprite>();
    platform::Point at = Embed::anchorOffset(ref_point, picture->width(), picture->height());
    picture->setX(at.x);
    picture->setY(at.y);
    sprite->addChild(picture);
    return sprite;
}

}  // namespace

void Embed::init() {
    auto& a = assets();
    int w = Size::stageWidth(), h = Size::stageHeight();
    int longSide = std::max(w, h);
    if (longSide >= 960) {
        a.factor = "4";
        a.scale = std::min(w / 768.0, h / 1024.0);
    } else if (longSide >= 480) {
        a.factor = "3";
        a.scale = std::min(w / 384.0, h / 512.0);
    } else {
        a.factor = "2";
        a.scale = std::min(w / 192.0, h / 256.0);
    }
    a.frames = readIndex("embed/spritesheet_json_" + a.factor + ".json");
    a.sheet = decodeFile("embed/spritesheet_" + a.factor + ".png");
    if (!registered(FontFutura::fontName) || !registered(ImpactFont::fontName))
        platform::Fonts::registerBundled((Files::applicationRoot() / "fonts").string());
}

const std::string& Embed::asset_factor() { return assets().factor; }
double Embed::asset_scale() { return assets().scale; }

platform::Point Embed::anchorOffset(std::string_view ref_point, double w, double h) {
    if (ref_point == TOP_C) return {wholeHalf(-w), 0};
    if (ref_point == TOP_R) return {-w, 0};
    if (ref_point == BTM_L) return {0, -h};
    if (ref_point == BTM_C) return {wholeHalf(-w), -h};
    if (ref_point == BTM_R) return {-w, -h};
    if (ref_point == CENTER) return {wholeHalf(-w), wholeHalf(-h)};
    return {0, 0};
}

std::shared_ptr<platform::Bitmap> Embed::getAssetAsBitmap(std::string_view asset_name, bool smooth) {
    auto& a = assets();
    auto frame = a.frames.find(std::string(asset_name) + ".png");
    std::shared_ptr<platform::BitmapData> pixels;
    if (frame == a.frames.end() || !a.sheet) {
        reportMissing(std::string(asset_name));
        pixels = std::make_shared<platform::BitmapData>(0, 0);
    } else {
        const platform::Rectangle& r = frame->second;
        pixels = std::make_shared<platform::BitmapData>(int(r.width), int(r.height), true, 0);
        pixels->copyPixels(*a.sheet, r, {0, 0});
    }
    auto bitmap = platform::make<platform::Bitmap>(pixels, platform::PixelSnapping::Always, smooth);
    bitmap->setScaleX(a.scale);
    bitmap->setScaleY(a.scale);
    disposeOnRemoval(*bitmap);
    return bitmap;
}

std::shared_ptr<platform::Sprite> Embed::getAssetAsSprite(std::string_view asset_name, std::string_view ref_point) {
    return anchored(getAssetAsBitmap(asset_name), ref_point);
}

std::shared_ptr<platform::Sprite> Embed::getAssetAsSprite9Grid(std::string_view asset_name,
                                                               const platform::Rectangle& size_rect,
                                                               std::optional<platform::Rectangle> grid_rect) {
    // The panel works in the sheet's own pixels.
    auto frame = getAssetAsBitmap(asset_name, true);
    frame->setScaleX(1);
    frame->setScaleY(1);
    auto sliced = Bitmap9Grid::slice(*frame, grid_rect);
    // Stretched k times larger, then the whole shrunk by 1/k: the corners show at sheet size / k.
    double k = std::max(Size::stageScale(), 1.0);
    sliced->setWidth(size_rect.width * k);
    sliced->setHeight(size_rect.height * k);
    auto container = platform::make<platform::Sprite>();
    container->addChild(sliced);
    container->setWidth(size_rect.width);
    container->setHeight(size_rect.height);
    auto panel = platform::make<platform::Sprite>();
    panel->addChild(container);
    panel->setX(size_rect.x);
    panel->setY(size_rect.y);
    return panel;
}

void Embed::setSprite9GridRect(platform::Sprite& panel, const platform::Rectangle& size_rect) {
    if (panel.numChildren() != 1) return;
    auto container = std::dynamic_pointer_cast<platform::Sprite>(panel.getChildAt(0));
    if (!container || container->numChildren() != 1) return;
    auto sliced = std::dynamic_pointer_cast<platform::NineSlice>(container->getChildAt(0));
    if (!sliced) return;
    // The slices stretch; the container's 1/k shrink, and with it the corners' size, stays.
    double k = std::max(Size::stageScale(), 1.0);
    sliced->setWidth(size_rect.width * k);
    sliced->setHeight(size_rect.height * k);
    panel.setX(size_rect.x);
    panel.setY(size_rect.y);
}

std::shared_ptr<platform::Sprite> Embed::getEmbedAsSprite(std::string_view asset_name, std::string_view ref_point,
                                                          int the_x, int the_y) {
    std::string file = std::string(asset_name) + "_" + assets().factor;
    auto pixels = decodeRemakeable("embed/" + file + ".png");
    if (!pixels) {
        reportMissing(file);
        pixels = std::make_shared<platform::BitmapData>(0, 0);
    }
    auto picture = platform::make<platform::Bitmap>(pixels, platform::PixelSnapping::Auto, true);
    disposeOnRemoval(*picture);
    auto sprite = anchored(picture, ref_point);
    sprite->setX(the_x);
    sprite->setY(the_y);
    return sprite;
}
