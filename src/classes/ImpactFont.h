#pragma once

// The embedded face of titles, amounts and button labels.
struct ImpactFont {
    static constexpr const char* fontName = "Impact";
};
