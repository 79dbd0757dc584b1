#pragma once
// The show's shared look for clip artwork: palette, twinkles, sunburst rays and lettering.
#include <vector>

#include "contentgen/lottie/Lottie.h"
#include "contentgen/lottie/LottieText.h"

namespace contentgen::art {

namespace palette {
inline const lottie::Colour ink = lottie::Colour::hex(0x1b1030);
inline const lottie::Colour purple = lottie::Colour::hex(0x6a1fc2);
inline const lottie::Colour violet = lottie::Colour::hex(0x9b4dff);
inline const lottie::Colour magenta = lottie::Colour::hex(0xe3178c);
inline const lottie::Colour gold = lottie::Colour::hex(0xffc61a);
inline const lottie::Colour paleGold = lottie::Colour::hex(0xfff0a0);
inline const lottie::Colour electric = lottie::Colour::hex(0x18b8ff);
inline const lottie::Colour red = lottie::Colour::hex(0xf0202a);
inline const lottie::Colour green = lottie::Colour::hex(0x2ccf55);
inline const lottie::Colour white = lottie::Colour::hex(0xffffff);
}  // namespace palette

// A four-pointed twinkle centred on the origin.
lottie::Json twinkleShape(double size, lottie::Colour c);

// A twinkle at a point that pops up, turns and vanishes once every period, from Lottie frame
// `first` while frames remain before `until`. Returns its layer.
int twinkle(lottie::Composition& art, lottie::Vec at, double size, lottie::Colour c, int first, int period, int until,
            int parent = 0);

// Sunburst wedges about the origin, every other one filled.
lottie::Json rays(int wedges, double radius, lottie::Colour c, double opacity);

// Lettering from outlines: a gradient face, a dark edge and a drop shadow.
struct LetterStyle {
    lottie::Colour top = palette::paleGold, bottom = palette::gold;
    lottie::Colour edge = palette::ink;
    double edgeWidth = 6;
    lottie::Vec shadow{4, 6};
    double shadowOpacity = 45;
};
std::vector<lottie::Json> lettering(const lottie::Outline& o, const LetterStyle& style);

}  // namespace contentgen::art
