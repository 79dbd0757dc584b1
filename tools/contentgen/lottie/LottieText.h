#pragma once
// Lettering and emoji for clip artwork. Lettering becomes bezier outlines (sharp at any size,
// a few kilobytes) from a private fontconfig that holds only the font files named here, never
// the machine's own fonts. Emoji become PNG pictures for image layers, drawn from the Noto emoji
// set's SVG artwork at the size they are shown.
#include <string>
#include <string_view>
#include <vector>

#include "contentgen/lottie/Lottie.h"

namespace contentgen::lottie {

enum class Typeface {
    Title,   // Bebas Neue: the show's lettering
    Symbol,  // DejaVu Sans Bold: signs and arrows
};

struct Outline {
    std::vector<Path> paths;  // fill with the non-zero rule
    double x = 0, y = 0, width = 0, height = 0;  // the ink box
    Vec centre() const { return {x + width / 2, y + height / 2}; }
};

// The text's outlines at a font size in pixels, the baseline's left end at (0, 0).
Outline outlineText(std::string_view text, Typeface face, double size, double letterSpacing = 0);
// One outline per character, each where it stands in the whole line (for letters that move on
// their own). Spaces give no entry.
std::vector<Outline> outlineLetters(std::string_view text, Typeface face, double size, double letterSpacing = 0);
// The outlines moved so their ink box is centred on the origin.
Outline centred(Outline o);

// The emoji's artwork as a whole SVG document, found by its code points with or without
// variation selectors. Throws std::runtime_error naming the emoji when the set lacks it.
std::string emojiSvg(std::string_view emoji);
// One emoji drawn from its artwork, trimmed to its ink, the ink's longer side exactly side
// pixels. Same emoji and side: same bytes. Throws std::runtime_error naming the emoji when the
// set lacks it or its artwork cannot be read.
Picture emojiPicture(std::string_view emoji, int side);

}  // namespace contentgen::lottie
