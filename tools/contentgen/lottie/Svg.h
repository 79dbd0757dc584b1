#pragma once
// A small SVG renderer on cairo, for the emoji artwork: shapes and paths, groups, defs, use and
// symbol, clip paths, linear and radial gradients, fill, stroke, opacity, transforms, style=""
// and presentation attributes inherited through groups. An element or attribute it does not know
// is ignored; anything it knows but cannot read (a malformed number, colour or path, a broken
// reference, a cycle of use or href, nesting too deep) throws SvgError, so a picture is never
// drawn wrong without a word. Work is bounded by the input's size.
#include <cairo.h>

#include <memory>
#include <stdexcept>
#include <string_view>

namespace contentgen::lottie {

struct SvgError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Svg {
public:
    static constexpr std::size_t maxBytes = 1 << 20;

    // Reads a whole document (<svg viewBox="..."> ... </svg>). Throws SvgError when it is larger
    // than maxBytes, is not XML or its root is not an svg element with a size.
    explicit Svg(std::string_view document);
    ~Svg();
    Svg(Svg&&) noexcept;
    Svg& operator=(Svg&&) noexcept;

    // The view box's size, in the document's own units.
    double width() const;
    double height() const;

    // Draws the view box onto (0, 0)-(width, height) of the context's current user space.
    // Throws SvgError as the header says; the context is left as it was given either way.
    void draw(cairo_t* cr) const;

private:
    struct Doc;
    std::unique_ptr<Doc> doc_;
};

}  // namespace contentgen::lottie
