#pragma once
#include <string>

namespace platform {

// How a text field's text looks. Sizes and leading are in pixels.
struct TextFormat {
    std::string font = "Futura Medium";
    double size = 12;
    unsigned color = 0x000000;
    enum Align { Left, Center, Right } align = Left;
    double leading = 0;  // extra space between lines
    bool bold = false, italic = false, underline = false;

    bool operator==(const TextFormat&) const = default;
};

}  // namespace platform
