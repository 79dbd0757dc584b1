#pragma once
// Lettering and emoji for clip artwork. Lettering becomes bezier outlines (sharp at any size,
// a few kilobytes); emoji become PNG pictures for image layers. Both come from a private
// fontconfig that holds only the font files named here, never the machine's own fonts.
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

// One emoji drawn with the colour emoji font, fitted into side x side pixels (never larger than
// the font's own bitmaps), trimmed to its ink. Same emoji and side: same bytes. Throws
// std::runtime_error when the font is missing or draws nothing for the text.
Picture emojiPicture(std::string_view emoji, int side);

}  // namespace contentgen::lottie
