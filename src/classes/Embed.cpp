#include "classes/Embed.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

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

// A stand-alone picture drawn at more than one pixel size. Every source is shown at the
// picture's size (w x h), so a source with more pixels only makes it sharper.
struct PictureSource {
    std::string file;
    int w = 0, h = 0;
};
struct PictureEntry {
    int w = 0, h = 0;
    std::vector<PictureSource> sources;  // from the fewest pixels to the most
};
using PictureIndex = std::map<std::string, PictureEntry, std::less<>>;

using SheetFrame = Embed::SheetFrame;
using SheetIndex = Embed::SheetIndex;

struct Assets {
    SheetIndex frames;
    std::shared_ptr<platform::BitmapData> sheet;
    PictureIndex pictures;
    std::string factor;
    double scale = 1;
};

struct Density {
    std::string factor;
    double scale;
};

// By the measured screen (Size's width and height).
Density densityOf(int w, int h) {
    int longSide = std::max(w, h);
    if (longSide >= 960) return {"4", std::min(w / 768.0, h / 1024.0)};
    if (longSide >= 480) return {"3", std::min(w / 384.0, h / 512.0)};
    return {"2", std::min(w / 192.0, h / 256.0)};
}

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

// A PNG's size and whether it decodes with alpha, from its header chunks (before any pixel
// data): nullopt for anything else.
struct PngShape {
    int w = 0, h = 0;
    bool alpha = false;
};
std::optional<PngShape> pngShape(const std::vector<std::uint8_t>& b) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 33 || !std::equal(kSignature, kSignature + 8, b.begin())) return std::nullopt;
    auto be32 = [&](std::size_t at) {
        return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
    };
    auto typeIs = [&](std::size_t at, const char* t) { return std::equal(t, t + 4, b.begin() + at); };
    if (!typeIs(12, "IHDR")) return std::nullopt;
    PngShape shape{int(std::min<std::uint32_t>(be32(16), 1u << 30)), int(std::min<std::uint32_t>(be32(20), 1u << 30)),
                   b[25] == 4 || b[25] == 6};
    // A transparency chunk, which comes before the pixel data, gives any colour type alpha.
    for (std::size_t at = 8; at + 12 <= b.size();) {
        std::uint32_t length = be32(at);
        if (typeIs(at + 4, "IDAT") || typeIs(at + 4, "IEND")) return shape;
        if (typeIs(at + 4, "tRNS")) shape.alpha = true;
        if (length > b.size() - at - 12) return std::nullopt;
        at += 12 + std::size_t(length);
    }
    return std::nullopt;
}

// A picture of a file's bytes: decoded the first time it shows or is read (of six slides one
// shows at first), it lets its pixels go while idle and decodes the kept bytes again on next use.
// Bytes that do not decode after all are reported once then, and the picture draws nothing.
std::shared_ptr<platform::BitmapData> remakeableFrom(std::vector<std::uint8_t> bytes, const std::string& rel) {
    auto kept = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    auto decode = [kept] { return platform::decodeImage(*kept, nullptr, embedLimits()); };
    auto shape = pngShape(*kept);
    const platform::ImageLimits limits = embedLimits();
    if (!shape || shape->w < 1 || shape->h < 1 || std::uint64_t(shape->w) * std::uint64_t(shape->h) > limits.maxPixels) {
        auto picture = decode();
        if (picture) picture->setRemake(decode);
        return picture;
    }
    auto reported = std::make_shared<bool>(false);
    return platform::BitmapData::deferred(shape->w, shape->h, shape->alpha, [decode, reported, rel] {
        auto picture = decode();
        if (!picture && !*reported) {
            *reported = true;
            platform::reportUncaught(std::make_exception_ptr(std::runtime_error(rel + " does not decode")));
        }
        return picture;
    });
}

std::shared_ptr<platform::BitmapData> decodeRemakeable(const std::string& rel) {
    auto bytes = Files::readBytes(Files::Root::Application, rel);
    if (!bytes) return nullptr;
    return remakeableFrom(std::move(*bytes), rel);
}

std::optional<nlohmann::json> readJson(const std::string& rel) {
    auto text = Files::readText(Files::Root::Application, rel);
    return text ? platform::parseJson(*text) : std::nullopt;
}

// A sharper sheet's frames have more pixels, at most this many times over.
constexpr double kMaxSheetDensity = 8;

bool densityFits(const nlohmann::json* d) {
    return d && d->is_number() && d->get<double>() > 1 && d->get<double>() <= kMaxSheetDensity;
}

// The frames of a plain sheet, all of density 1.
SheetIndex readIndex(const std::optional<nlohmann::json>& json) {
    SheetIndex frames;
    const nlohmann::json* all = json ? platform::jsonMember(*json, "frames") : nullptr;
    if (!all || !all->is_object()) return frames;
    for (auto it = all->begin(); it != all->end(); ++it) {
        const nlohmann::json* f = platform::jsonMember(it.value(), "frame");
        if (!f) continue;
        SheetFrame& frame = frames[it.key()];
        frame.rect = {platform::jsonNumber(*f, "x"), platform::jsonNumber(*f, "y"), platform::jsonNumber(*f, "w"),
                      platform::jsonNumber(*f, "h")};
    }
    return frames;
}

// Far more than the game ships; an index past these is not ours.
constexpr std::size_t kMaxIndexedPictures = 64;
constexpr std::size_t kMaxSources = 4;
constexpr int kMaxPictureSide = 4096;
constexpr std::size_t kMaxSheetFrames = 1024;

bool plainName(std::string_view s) {
    return !s.empty() && s.size() <= 64 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

int side(const nlohmann::json& object, const char* key, const std::string& where) {
    const nlohmann::json* v = platform::jsonMember(object, key);
    if (!v || !v->is_number_integer() || v->get<long long>() < 1 || v->get<long long>() > kMaxPictureSide)
        throw std::runtime_error(where + ": " + key + " is not a whole number from 1 to " +
                                 std::to_string(kMaxPictureSide));
    return int(v->get<long long>());
}

// Sources are named after their picture and density, "<name>_<factor>.png" or
// "<name>_<factor>_<variant>.png", so an index can only point at pictures beside it.
bool sourceNameFits(std::string_view file, const std::string& name, const std::string& factor) {
    const std::string stem = name + "_" + factor;
    if (file.size() < stem.size() + 4 || file.substr(0, stem.size()) != stem || file.substr(file.size() - 4) != ".png")
        return false;
    std::string_view variant = file.substr(stem.size(), file.size() - 4 - stem.size());
    if (variant.empty()) return true;
    return variant.size() > 1 && variant[0] == '_' && plainName(variant.substr(1)) &&
           variant.substr(1).find('_') == std::string_view::npos;
}

// {"pictures": {"<name>": {"w", "h", "sources": [{"file", "w", "h"}, ...]}}}: throws, naming the
// fault, for anything else.
PictureIndex parsePictureIndex(const std::string& text, const std::string& factor) {
    auto json = platform::parseJson(text);
    if (!json) throw std::runtime_error("not JSON");
    const nlohmann::json* all = platform::jsonMember(*json, "pictures");
    if (!all || !all->is_object()) throw std::runtime_error("no \"pictures\" object");
    if (all->size() > kMaxIndexedPictures) throw std::runtime_error("too many pictures");
    PictureIndex index;
    for (auto it = all->begin(); it != all->end(); ++it) {
        const std::string& name = it.key();
        if (!plainName(name)) throw std::runtime_error("a picture name is not lower case letters, digits and _");
        PictureEntry entry;
        entry.w = side(it.value(), "w", name);
        entry.h = side(it.value(), "h", name);
        const nlohmann::json* sources = platform::jsonMember(it.value(), "sources");
        if (!sources || !sources->is_array() || sources->empty() || sources->size() > kMaxSources)
            throw std::runtime_error(name + ": sources is not a list of 1 to " + std::to_string(kMaxSources));
        for (const auto& s : *sources) {
            PictureSource source;
            source.file = platform::jsonString(s, "file");
            if (!sourceNameFits(source.file, name, factor))
                throw std::runtime_error(name + ": source \"" + source.file + "\" is not a picture of that name");
            source.w = side(s, "w", name);
            source.h = side(s, "h", name);
            // Both sides grow by the same density, to within a pixel.
            if (std::abs(double(source.w) * entry.h - double(source.h) * entry.w) > std::max(entry.w, entry.h))
                throw std::runtime_error(name + ": " + source.file + " is not the picture's shape");
            if (!entry.sources.empty() && source.w <= entry.sources.back().w)
                throw std::runtime_error(name + ": sources are not from the fewest pixels to the most");
            entry.sources.push_back(std::move(source));
        }
        index[name] = std::move(entry);
    }
    return index;
}

// A missing index leaves every picture at its pixel size; a broken one is reported and does
// the same, so the screens still build.
PictureIndex readPictureIndex(const std::string& factor) {
    const std::string rel = "embed/pictures_" + factor + ".json";
    auto text = Files::readText(Files::Root::Application, rel);
    if (!text) return {};
    try {
        return parsePictureIndex(*text, factor);
    } catch (const std::runtime_error& e) {
        platform::reportUncaught(std::make_exception_ptr(
            std::runtime_error(rel + " refused (" + e.what() + "): pictures show at their pixel size")));
        return {};
    }
}

// The fewest pixels that still cover the asset scale, else the most there are.
const PictureSource& sourceFor(const PictureEntry& entry, double scale) {
    for (const auto& s : entry.sources)
        if (double(s.w) / entry.w >= scale - 1e-9) return s;
    return entry.sources.back();
}

// A sharper sheet's frames are files of their own, each decoded only when a screen first asks
// for it: {"meta": {"density"}, "frames": {"<name>.png": {"file": "spritesheet_<factor>_hd/<name>.png",
// "w", "h", "density"?}}}. Throws, naming the fault, for an index that is not that.
SheetIndex parseSharperIndex(const std::optional<nlohmann::json>& json, const std::string& factor) {
    const nlohmann::json* meta = json ? platform::jsonMember(*json, "meta") : nullptr;
    const nlohmann::json* density = meta ? platform::jsonMember(*meta, "density") : nullptr;
    if (!densityFits(density)) throw std::runtime_error("its meta.density is not a number above 1 and at most 8");
    const nlohmann::json* all = platform::jsonMember(*json, "frames");
    if (!all || !all->is_object() || all->empty()) throw std::runtime_error("it lists no frames");
    if (all->size() > kMaxSheetFrames) throw std::runtime_error("it lists too many frames");
    const std::string folder = "spritesheet_" + factor + "_hd/";
    SheetIndex frames;
    for (auto it = all->begin(); it != all->end(); ++it) {
        const std::string& key = it.key();
        if (key.size() < 5 || key.substr(key.size() - 4) != ".png" || !plainName(std::string_view(key).substr(0, key.size() - 4)))
            throw std::runtime_error("a frame name is not lower case letters, digits and _");
        if (!it.value().is_object() || platform::jsonString(it.value(), "file") != folder + key)
            throw std::runtime_error(key + ": its file is not " + folder + key);
        SheetFrame& frame = frames[key];
        frame.file = "embed/" + folder + key;
        frame.rect = {0, 0, double(side(it.value(), "w", key)), double(side(it.value(), "h", key))};
        const nlohmann::json* own = platform::jsonMember(it.value(), "density");
        if (own && !densityFits(own)) throw std::runtime_error(key + ": its density is not above 1 and at most 8");
        frame.density = own ? own->get<double>() : density->get<double>();
    }
    return frames;
}

// A phone larger than its density's own screen shows sheet frames larger than drawn; the
// density's sharper sheet, when there is one, is drawn at meta.density times the pixels, or a
// frame's own density where its owners enlarge it further. An index that does not read is
// reported and the plain sheet serves; a frame file that is missing or not the frame's size is
// reported and that frame is missing. The files' bytes are read here (ahead, on the splash), their
// pixels decoded at first use.
bool readSharperSheet(Embed::Sheet& a) {
    const std::string rel = "embed/spritesheet_json_" + a.factor + "_hd.json";
    if (!Files::exists(Files::Root::Application, rel)) return false;
    SheetIndex frames;
    try {
        frames = parseSharperIndex(readJson(rel), a.factor);
    } catch (const std::runtime_error& e) {
        platform::reportUncaught(std::make_exception_ptr(
            std::runtime_error(rel + " refused (" + e.what() + "): the plain sheet serves")));
        return false;
    }
    for (auto it = frames.begin(); it != frames.end();) {
        SheetFrame& frame = it->second;
        auto bytes = Files::readBytes(Files::Root::Application, frame.file);
        std::optional<PngShape> shape = bytes ? pngShape(*bytes) : std::nullopt;
        if (!shape || shape->w != int(frame.rect.width) || shape->h != int(frame.rect.height)) {
            platform::reportUncaught(std::make_exception_ptr(std::runtime_error(
                frame.file + (bytes ? " is not the frame its index gives" : " is missing") + ": that frame is missing")));
            it = frames.erase(it);
            continue;
        }
        frame.pixels = remakeableFrom(std::move(*bytes), frame.file);
        ++it;
    }
    a.frames = std::move(frames);
    return true;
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

Embed::Sheet Embed::readSheet(int stageWidth, int stageHeight) {
    const Size::Screen screen = Size::measure(stageWidth, stageHeight);
    const Density density = densityOf(screen.width, screen.height);
    Sheet sheet;
    sheet.factor = density.factor;
    sheet.sharper = density.scale > 1;
    sheet.folder = Files::applicationRoot();
    if (!sheet.sharper || !readSharperSheet(sheet)) {
        sheet.frames = readIndex(readJson("embed/spritesheet_json_" + sheet.factor + ".json"));
        sheet.pixels = decodeFile("embed/spritesheet_" + sheet.factor + ".png");
    }
    return sheet;
}

void Embed::init() { init(Sheet{}); }

void Embed::init(Sheet ahead) {
    auto& a = assets();
    Density density = densityOf(Size::stageWidth(), Size::stageHeight());
    a.factor = density.factor;
    a.scale = density.scale;
    // Read ahead for another screen or another folder, it is not this start's.
    if (ahead.factor != a.factor || ahead.sharper != (a.scale > 1) || ahead.folder != Files::applicationRoot())
        ahead = readSheet(Size::stageWidth(), Size::stageHeight());
    a.frames = std::move(ahead.frames);
    a.sheet = std::move(ahead.pixels);
    a.pictures = readPictureIndex(a.factor);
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
    double density = 1;
    // A sharper frame is a picture of its own; a plain one a rectangle of the sheet.
    const platform::BitmapData* source =
        frame == a.frames.end() ? nullptr : frame->second.pixels ? frame->second.pixels.get() : a.sheet.get();
    // A frame file that does not decode after all (reported then) is a missing frame.
    if (source && frame->second.pixels && !source->surface()) source = nullptr;
    if (!source) {
        reportMissing(std::string(asset_name));
        pixels = std::make_shared<platform::BitmapData>(0, 0);
    } else {
        const platform::Rectangle& r = frame->second.rect;
        pixels = std::make_shared<platform::BitmapData>(int(r.width), int(r.height), true, 0);
        pixels->copyPixels(*source, r, {0, 0});
        density = frame->second.density;
    }
    auto bitmap = platform::make<platform::Bitmap>(pixels, platform::PixelSnapping::Always, smooth);
    bitmap->setScaleX(a.scale / density);
    bitmap->setScaleY(a.scale / density);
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
    auto known = assets().frames.find(std::string(asset_name) + ".png");
    const double density = known != assets().frames.end() ? known->second.density : 1;
    frame->setScaleX(1);
    frame->setScaleY(1);
    auto sliced = Bitmap9Grid::slice(*frame, grid_rect);
    // Stretched k times larger, then the whole shrunk by 1/k: the corners show at sheet size / k.
    // A sharper sheet's corners have more pixels, not more size.
    double k = std::max(Size::stageScale(), 1.0) * density;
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
    double k = container->scaleX() > 0 ? 1 / container->scaleX() : std::max(Size::stageScale(), 1.0);
    sliced->setWidth(size_rect.width * k);
    sliced->setHeight(size_rect.height * k);
    panel.setX(size_rect.x);
    panel.setY(size_rect.y);
}

std::shared_ptr<platform::Sprite> Embed::getEmbedAsSprite(std::string_view asset_name, std::string_view ref_point,
                                                          int the_x, int the_y) {
    const auto& a = assets();
    const std::string file = std::string(asset_name) + "_" + a.factor;
    std::shared_ptr<platform::BitmapData> pixels;
    double scaleX = 1, scaleY = 1;
    if (auto entry = a.pictures.find(asset_name); entry != a.pictures.end()) {
        const PictureSource& source = sourceFor(entry->second, a.scale);
        pixels = decodeRemakeable("embed/" + source.file);
        if (pixels && pixels->width() == source.w && pixels->height() == source.h) {
            scaleX = double(entry->second.w) / source.w;
            scaleY = double(entry->second.h) / source.h;
        } else {
            platform::reportUncaught(std::make_exception_ptr(std::runtime_error(
                "embed/" + source.file + " is not the " + std::to_string(source.w) + " x " +
                std::to_string(source.h) + " picture its index gives: " + file + " shows instead")));
            pixels = nullptr;
        }
    }
    if (!pixels) pixels = decodeRemakeable("embed/" + file + ".png");
    if (!pixels) {
        reportMissing(file);
        pixels = std::make_shared<platform::BitmapData>(0, 0);
    }
    auto picture = platform::make<platform::Bitmap>(pixels, platform::PixelSnapping::Auto, true);
    picture->setScaleX(scaleX);
    picture->setScaleY(scaleY);
    disposeOnRemoval(*picture);
    auto sprite = anchored(picture, ref_point);
    sprite->setX(the_x);
    sprite->setY(the_y);
    return sprite;
}
