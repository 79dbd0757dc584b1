#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/TextField.h"

namespace platform {
class Bitmap;
}

// The options of a BasicText; an option left out takes its default.
struct TextInfo {
    std::optional<double> size{};       // design units (cut to whole units), shown at sf(size) pixels; 18
    std::optional<unsigned> color{};    // 0xRRGGBB; white
    std::optional<std::string> font{};  // embedded family; "Futura Medium"
    std::optional<std::string> align{};  // "center" (default), "left" or "right"
    std::optional<bool> multi{};        // several lines, white space runs collapsed; false
    std::optional<bool> wordWrap{};     // wrap at the field's width; false
    std::optional<double> width{};      // a fixed width in pixels; 0 or none: sized by the text
    std::optional<double> maxWidth{};   // the text is shrunk to fit it; 0 or none: no limit
    std::optional<bool> bold{};         // accepted; text always shows in the regular face
    std::optional<std::string> txt{};   // a button's label
    // The text is shown as it stands, never read as HTML: for outside text (player names, pack
    // names and descriptions, downloaded texts).
    std::optional<bool> plain{};
};

// The text field with the house defaults: HTML text, 18 design units, white, centred, in
// "Futura Medium", taking no pointer input. Markup that does not parse still shows its text.
// Its height is its text's height (no gutter above or below), while the text draws whole.
class BasicText : public platform::TextField {
public:
    explicit BasicText(std::string_view txt_str = {}, const TextInfo& txt_info = {});

    // A new text and options for the same field.
    void updateText(std::string_view txt_str, const TextInfo& txt_info = {});

    // A new transparent picture of the field, shown (text width + sf(8)) x (text height + sf(8))
    // from kPixelDensity times those pixels, drawn at its top-left without the field's own
    // scale; smoothed; freed the first time it leaves the display.
    std::shared_ptr<platform::Bitmap> bitmap();
    static constexpr int kPixelDensity = 2;

    // Outside text made safe to put into the HTML of a field.
    static std::string escape(std::string_view outside_text);
};
