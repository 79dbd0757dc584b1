#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct HtmlOptions {
    // Runs of white space (newlines too) become one space; white space at a line start goes.
    bool condenseWhite = false;
    // A single-line field ignores <br> and <p>, as the phone runtime does.
    bool multiline = true;
    // The size relative <font size="+2"> counts from, in pixels.
    double baseSize = 12;
    // Faces a <font face> may name (any case); others become defaultFace. Empty: any face passes.
    std::vector<std::string> faces;
    std::string defaultFace;
};

// Turns the text fields' HTML subset into pango markup: <br>, <p>, <b>, <i>, <u>,
// <font color size face> and character entities. Anything else (unknown tags, a stray < or &,
// unclosed or crossed tags) still shows: unknown tags as literal text, open tags closed at the
// end. Formatting nested more than eight deep is dropped (its text shows), so the work and the
// output stay linear in the input however tags cross. The result is well-formed markup for any
// valid UTF-8 input.
std::string htmlToPangoMarkup(std::string_view html, const HtmlOptions& options = {});

// Makes outside text (player names, downloaded words) safe to put into HTML or markup.
std::string escapeHtml(std::string_view text);

}  // namespace platform
