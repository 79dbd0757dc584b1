/*
 * Renders the stand-alone pictures through paint::render, encodes them and writes them under the
 * application folder. Embedded pictures are drawn once per density, each density ending with a
 * JSON index of its files and pixel sizes. Splash pictures, pack art and the advert follow, each
 * drawn once. An error throws at once, so a bad pack list stops the run after the embedded and
 * splash pictures are done.
 */
#include "contentgen/pictures/Pictures.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "contentgen/sheet/Sheet.h"
#include "contentgen/sheet/SheetPaint.h"
#include "platform/image/ImageCodec.h"

namespace contentgen {

namespace {

// The encoder reports failure with an empty result, which is turned into an error here so that no
// empty file is written.
void writePng(const Context& ctx, const std::string& rel, const platform::BitmapData& picture) {
    auto png = platform::encodePng(picture);
    if (png.empty()) throw std::runtime_error("cannot encode " + rel);
    writeFile(ctx, rel, png);
}

}  // namespace

void writePictures(const Context& ctx) {
    for (const auto& d : densities) {
        const std::string density = d.name;
        nlohmann::json index = {{"pictures", nlohmann::json::object()}};
        for (const auto& p : embeddedPictures()) {
            auto plain = paint::render(p.width, p.height, d.scale, p.draw);
            const std::string stem = p.name + "_" + density;
            writePng(ctx, "embed/" + stem + ".png", *plain);
            auto& entry = index["pictures"][p.name];
            // This assignment replaces the whole entry, so it must come before "sources" is
            // filled. The entry's own w and h stay those of the plain picture even when a larger
            // source is added.
            entry = {{"w", plain->width()}, {"h", plain->height()}};
            entry["sources"].push_back({{"file", stem + ".png"}, {"w", plain->width()}, {"h", plain->height()}});
            if (density != "4") continue;
            auto hd = paint::render(p.width, p.height, hdPictureScale, p.draw);
            writePng(ctx, "embed/" + stem + "_hd.png", *hd);
            entry["sources"].push_back({{"file", stem + "_hd.png"}, {"w", hd->width()}, {"h", hd->height()}});
        }
        writeText(ctx, "embed/pictures_" + density + ".json", index.dump(1));
    }

    for (const auto& s : splashPictures())
        writePng(ctx, "embed/" + s.name + ".png",
                 *paint::render(s.width, s.height, 1, [&](cairo_t* cr) { drawSplash(cr, s.width, s.height); }, true));

    // A pack's position is passed to all three drawings, so its front, back and banner fall back
    // to the same theme.
    auto packs = packsForArt(ctx.content);
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const auto& pack = packs[i];
        int index = int(i);
        writePng(ctx, "vexlos/cards/" + pack.id + ".png",
                 *paint::render(cardWidth, cardHeight, cardScale, [&](cairo_t* cr) { drawCardFront(cr, pack, index); }));
        writePng(ctx, "vexlos/cards/" + pack.id + "_back.png",
                 *paint::render(cardWidth, cardHeight, cardScale, [&](cairo_t* cr) { drawCardBack(cr, pack, index); }));
        writePng(ctx, "vexlos/" + pack.id + "/banner/banner.png",
                 *paint::render(bannerWidth, bannerHeight, cardScale, [&](cairo_t* cr) { drawBanner(cr, pack, index); }, true));
    }

    auto advert = paint::render(advertWidth, advertHeight, 1, drawAdvert, true);
    auto jpeg = platform::encodeJpeg(*advert, 90);
    if (jpeg.empty()) throw std::runtime_error("cannot encode the house advert");
    writeFile(ctx, "adverts/1.jpg", jpeg);
}

}  // namespace contentgen
