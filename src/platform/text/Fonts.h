#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoContext PangoContext;

namespace platform {

// The fonts text is drawn with: only files registered here, under the family names the game
// uses, never the machine's own fonts, so a field looks the same on every machine.
class Fonts {
public:
    static constexpr std::string_view defaultFamily = "Futura Medium";

    // Adds a font file under a family name (a bold or italic file adds that style to the
    // family). A relative file is found in fontFolder(). False when the file holds no font.
    static bool registerFont(const std::string& file, const std::string& family);
    // The game's fonts as its build copies them into the application folder's fonts/:
    // BetecknaGS(-Bold, -Italic when present) as "Futura Medium", BebasNeue-Regular as "Impact".
    // False when one of the required three is missing.
    static bool registerBundled(const std::string& appFontsFolder);
    static void setFontFolder(std::string folder);
    static const std::string& fontFolder();

    // Registered family names, in the order first registered.
    static std::vector<std::string> families();
    // The family text is drawn in: the registered one of that name (any case), else the default.
    static std::string resolveFamily(std::string_view family);

    // --- for text drawing
    // Shared context: 72 dpi (a point is a pixel), grey antialiasing, no hinting, unrounded
    // glyph positions, English, so layouts don't depend on the machine or the surface.
    static PangoContext* context();
    // Sets the layout options that make text the same pixels on every machine: grey
    // antialiasing, no hinting, unrounded glyph positions, 72 dpi (sizes in pixels), English.
    static void applyFixedLayout(PangoContext* context);
    // Changes with every registration; layouts made before are stale.
    static std::uint64_t generation();
};

}  // namespace platform
