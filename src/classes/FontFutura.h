#pragma once

// The embedded text face of every text field unless told otherwise.
struct FontFutura {
    static constexpr const char* fontName = "Futura Medium";
};
