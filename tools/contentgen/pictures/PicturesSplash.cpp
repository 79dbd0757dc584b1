// The splash pictures: the logo and the host on the studio stage. Square-ish screens get the
// 3:4 pictures, tall screens the 9:16 ones; small screens the half-size copies. The large ones
// are as wide as a 1080-wide phone, so the splash is never shown larger than drawn there.
#include <algorithm>

#include "contentgen/pictures/Pictures.h"
#include "contentgen/pictures/PicturesScene.h"
#include "contentgen/sheet/SheetFrames.h"
#include "contentgen/sheet/SheetPaint.h"

namespace contentgen {

using namespace paint;

const std::vector<SplashArt>& splashPictures() {
    static const std::vector<SplashArt> all = {
        {"default_small", 384, 512},
        {"default_large", 1080, 1440},
        {"default_long_small", 288, 512},
        {"default_long_large", 1080, 1920},
    };
    return all;
}

void drawSplash(cairo_t* cr, double w, double h) {
    // Tall screens have room above the logo; on squarer ones it moves up to leave the host room.
    bool tall = h / w > 1.4;
    double logoY = tall ? h * 0.2 : h * 0.08;
    scene::studio(cr, w, h, w / 2, logoY + w * 0.2, 5);
    scene::curtains(cr, w, h, w * 0.16);
    // The stage the host stands on.
    double stageY = h * 0.86;
    cairo_rectangle(cr, 0, stageY, w, h - stageY);
    setGradient(cr, 0, stageY, 0, h, {{0, rgb(0x3a0a6a)}, {1, rgb(0x12022a)}});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, stageY, w, w * 0.012);
    setColour(cr, palette::gold);
    cairo_fill(cr);
    scene::bulbRow(cr, w * 0.08, w * 0.92, stageY + w * 0.045, 13, w * 0.011);

    double lw = w * (tall ? 0.86 : 0.74), lh = lw / 2;
    cairo_save(cr);
    cairo_translate(cr, (w - lw) / 2, logoY);
    drawLogo(cr, lw, lh);
    cairo_restore(cr);
    scene::caption(cr, "THE GAME SHOW OF SAYINGS", "", w / 2, logoY + lh + w * 0.07, w * 0.7, w * 0.075);

    double hostH = std::min(h * 0.5, stageY - (logoY + lh + w * 0.14));
    scene::host(cr, w / 2, stageY + w * 0.01, hostH, scene::Pose::Wave);
}

}  // namespace contentgen
