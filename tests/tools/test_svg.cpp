// The SVG renderer the puzzle emoji are drawn with: small drawings checked by their pixels, the
// input it refuses, and every emoji the content uses held against the colour emoji font's own
// bitmaps of the same artwork.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contentgen/lottie/LottieText.h"
#include "contentgen/lottie/Svg.h"
#include "platform/core/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/text/Fonts.h"

namespace fs = std::filesystem;
using contentgen::lottie::Svg;
using contentgen::lottie::SvgError;
using platform::BitmapData;

namespace {

// The drawing of a 40 x 40 document at one pixel per unit.
std::shared_ptr<BitmapData> render(const std::string& body, double scale = 1) {
    // Test bodies use single quotes for attributes so they fit in C++ strings unescaped. A
    // document that fails to parse throws here, before there is any cairo context to release.
    Svg svg("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 40'>" + body + "</svg>");
    auto bitmap = std::make_shared<BitmapData>(int(40 * scale), int(40 * scale), true, 0);
    // The view box stays at 40 units whatever the scale; only the bitmap and the matrix grow, so a
    // scale of 2 gives 80 x 80 pixels for the same drawing.
    cairo_t* cr = cairo_create(bitmap->surface());
    cairo_scale(cr, scale, scale);
    // The context is a plain C handle with no destructor, and the refusal tests make draw() throw
    // on purpose, so it is released here before the error goes on to the caller.
    try {
        svg.draw(cr);
    } catch (...) {
        cairo_destroy(cr);
        throw;
    }
    cairo_destroy(cr);
    bitmap->markDirty();
    return bitmap;
}

// Positions are in document units, not pixels. Because the colour is unpremultiplied, red at half
// opacity is written 0x80ff0000 and not 0x80800000. The tolerance applies to each channel
// separately and is widened for gradients, where the exact value depends on where the pixel is
// sampled.
struct Probe {
    double x, y;
    std::uint32_t argb;  // unpremultiplied
    int tolerance = 12;
};

// The name is used as the test's name, so it must be unique in the table and made of letters,
// digits and underscores, as GoogleTest requires.
struct Drawing {
    const char* name;
    std::string body;
    std::vector<Probe> probes;
};

constexpr std::uint32_t clear = 0x00000000, red = 0xffff0000, blue = 0xff0000ff;

std::string hex(std::uint32_t v) {
    std::ostringstream s;
    s << std::hex << v;
    return s.str();
}

bool near(std::uint32_t got, std::uint32_t want, int tolerance) {
    int a = int(got >> 24), wa = int(want >> 24);
    // Alpha is compared first, since it decides whether the colour means anything. Half opacity
    // may come out as 127 or 128, and either passes against 0x80.
    if (std::abs(a - wa) > tolerance) return false;
    if (wa == 0) return true;  // a clear pixel has no colour
    // Walks blue, green and red, the three low bytes of the value.
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((got >> s) & 255) - int((want >> s) & 255)) > tolerance) return false;
    return true;
}

// Probes sit where a wrong reading would show. In CompactNumbersSplit, "H10.0.0" is two numbers,
// 10.0 and .0, so the outline runs on to x = 0 and closes along a slant: at y = 27 that edge is at
// x = 1.5, which puts (6, 27) inside, and at y = 15 it is at 7.5, which leaves (3, 15) outside. In
// GroupOpacityIsOneLayer the overlap must stay at 0x80; fading the two rectangles one by one would
// give about 0xbf there.
const std::vector<Drawing> drawings = {
    {"AbsoluteLinesAndClose", "<path fill='red' d='M10 10 L30 10 H30 V30 H10 Z'/>",
     {{20, 20, red}, {5, 5, clear}, {35, 20, clear}}},
    {"RelativeMoveRepeatsAsLines", "<path fill='red' d='m10 10 20 0 0 20-20 0z'/>", {{20, 20, red}, {5, 20, clear}}},
    {"CompactNumbersSplit", "<path fill='red' d='M10,10H30V30H10.0.0Z'/>", {{20, 20, red}, {6, 27, red}, {3, 15, clear}}},
    {"ExponentsAndLeadingDots", "<path fill='red' d='M.1e2 10L3e1 10 30 30 .10E2 30z'/>", {{20, 20, red}, {5, 20, clear}}},
    {"CubicAndSmoothCubic", "<path fill='red' d='M0 20 C0 0 20 0 20 20 S40 40 40 20 Z'/>",
     {{10, 12, red}, {30, 31, red}, {30, 12, clear}, {10, 28, clear}}},
    {"QuadraticAndSmoothQuadratic", "<path fill='red' d='M0 20 Q10 0 20 20 T40 20 Z'/>",
     {{10, 14, red}, {30, 26, red}, {10, 7, clear}, {30, 33, clear}}},
    {"ArcSweepsOverTheTop", "<path fill='red' d='M10 20 A10 10 0 0 1 30 20 Z'/>",
     {{20, 14, red}, {20, 26, clear}}},
    {"RelativeArcSweepsUnder", "<path fill='red' d='M10 20 a10 10 0 0 0 20 0 z'/>",
     {{20, 26, red}, {20, 14, clear}}},
    {"ArcTooSmallGrowsToFit", "<path fill='red' d='M10 20 A1 1 0 0 1 30 20 Z'/>", {{20, 13, red}, {20, 26, clear}}},
    {"LargeArcGoesTheLongWay", "<path fill='red' d='M20 10 A10 10 0 1 1 10 20 Z'/>",
     {{26, 26, red}, {14, 14, clear}}},
    {"CircleEllipseAndRoundedRect",
     "<circle fill='red' cx='10' cy='10' r='6'/><ellipse fill='blue' cx='30' cy='10' rx='8' ry='3'/>"
     "<rect fill='red' x='4' y='24' width='32' height='12' rx='6'/>",
     {{10, 10, red}, {4, 4, clear}, {30, 10, blue}, {30, 15, clear}, {20, 30, red}, {4.5, 24.5, clear}}},
    {"FillIsInheritedAndStyleWins",
     "<g fill='red'><rect width='20' height='40'/><rect x='20' width='20' height='40' fill='green' style='fill: blue'/></g>",
     {{10, 20, red}, {30, 20, blue}}},
    {"FillNoneAndColourForms",
     "<rect width='10' height='40' fill='none' stroke='none'/><rect x='10' width='10' height='40' fill='#00f'/>"
     "<rect x='20' width='10' height='40' fill='rgba(255, 0, 0, .5)'/><rect x='30' width='10' height='40' fill='silver'/>",
     {{5, 20, clear}, {15, 20, blue}, {25, 20, 0x80ff0000}, {35, 20, 0xffc0c0c0}}},
    {"EvenOddLeavesAHole", "<path fill='red' fill-rule='evenodd' d='M0 0H40V40H0Z M10 10H30V30H10Z'/>",
     {{5, 5, red}, {20, 20, clear}}},
    {"GroupOpacityIsOneLayer",
     "<g opacity='.5' fill='red'><rect width='30' height='40'/><rect x='10' width='30' height='40'/></g>",
     {{20, 20, 0x80ff0000}, {5, 20, 0x80ff0000}}},
    {"FillOpacity", "<rect width='40' height='40' fill='red' fill-opacity='.25'/>", {{20, 20, 0x40ff0000}}},
    {"StrokeWidthCapAndDash",
     "<path d='M4 10H36' stroke='red' stroke-width='4' stroke-dasharray='4 4' fill='none'/>"
     "<path d='M10 24V30' stroke='blue' stroke-width='4' stroke-linecap='round'/>",
     {{6, 10, red}, {10, 10, clear}, {14, 10, red}, {2, 10, clear}, {20, 15, clear}, {10, 31, blue}, {10, 20, clear}}},
    {"TransformListAppliesRightToLeft", "<rect width='40' height='40' fill='red' transform='translate(20 0) scale(.5)'/>",
     {{30, 10, red}, {10, 10, clear}, {30, 30, clear}}},
    {"RotateAboutAPointAndMatrix",
     "<rect x='20' y='0' width='20' height='10' fill='red' transform='rotate(90 20 20)'/>"
     "<rect width='10' height='10' fill='blue' transform='matrix(1 0 0 1 0 30)'/>",
     {{35, 30, red}, {30, 5, clear}, {5, 35, blue}}},
    {"SkewX", "<rect width='10' height='40' fill='red' transform='skewX(45)'/>", {{35, 32, red}, {5, 32, clear}}},
    {"LinearGradientInUserSpace",
     "<linearGradient id='g' x1='0' x2='40' gradientUnits='userSpaceOnUse'><stop offset='0' stop-color='red'/>"
     "<stop offset='1' stop-color='blue'/></linearGradient><rect width='40' height='40' fill='url(#g)'/>",
     {{1, 20, red, 20}, {39, 20, blue, 20}, {20, 20, 0xff800080, 20}}},
    {"LinearGradientOnTheBoundingBox",
     "<linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/></linearGradient>"
     "<rect x='20' width='20' height='40' fill='url(#g)'/>",
     {{21, 20, red, 20}, {39, 20, blue, 20}}},
    {"GradientTransformTurnsIt",
     "<linearGradient id='g' gradientTransform='rotate(90 .5 .5)'><stop offset='0' stop-color='red'/>"
     "<stop offset='1' stop-color='blue'/></linearGradient><rect width='40' height='40' fill='url(#g)'/>",
     {{20, 1, red, 20}, {20, 39, blue, 20}, {1, 20, 0xff800080, 24}}},
    {"StopsComeThroughHrefAndStopOpacity",
     "<linearGradient id='a'><stop offset='50%' stop-color='red'/><stop offset='1' stop-color='blue' stop-opacity='.5'/>"
     "</linearGradient><linearGradient id='b' href='#a' x1='0' x2='40' gradientUnits='userSpaceOnUse'/>"
     "<rect width='40' height='40' fill='url(#b)'/>",
     {{10, 20, red, 8}, {39.8, 20, 0x800000ff, 16}}},
    {"RadialGradientInUserSpace",
     "<radialGradient id='g' cx='20' cy='20' r='20' gradientUnits='userSpaceOnUse'><stop offset='0' stop-color='red'/>"
     "<stop offset='1' stop-color='blue'/></radialGradient><rect width='40' height='40' fill='url(#g)'/>",
     {{20, 20, red, 16}, {2, 2, blue, 8}, {20, 10, 0xff800080, 24}}},
    {"RadialFocusOnTheBoundingBox",
     "<radialGradient id='g' fx='.25' fy='.5'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/>"
     "</radialGradient><rect x='0' y='0' width='40' height='40' fill='url(#g)'/>",
     {{10, 20, red, 16}, {30, 20, 0xff4000c0, 40}}},
    {"ClipPathOnAnElement",
     "<clipPath id='c'><circle cx='20' cy='20' r='10'/></clipPath><rect width='40' height='40' fill='red' clip-path='url(#c)'/>",
     {{20, 20, red}, {2, 2, clear}, {20, 8, clear}}},
    {"ClipPathOnTheBoundingBoxOfAGroup",
     "<clipPath id='c' clipPathUnits='objectBoundingBox'><rect width='.5' height='1'/></clipPath>"
     "<g clip-path='url(#c)' fill='red'><rect x='20' width='20' height='40'/></g>",
     {{25, 20, red}, {35, 20, clear}}},
    {"ClipPathThroughUses",
     "<defs><path id='p' d='M0 0H20V40H0Z'/><use id='u' href='#p'/></defs><clipPath id='c'><use href='#u'/></clipPath>"
     "<rect width='40' height='40' fill='red' clip-path='url(#c)' opacity='.5'/>",
     {{10, 20, 0x80ff0000}, {30, 20, clear}}},
    {"UseOfASymbolFillsItsBox",
     "<defs><symbol id='s' viewBox='0 0 10 10'><rect width='10' height='10'/></symbol></defs>"
     "<use href='#s' x='20' y='20' width='20' height='20' fill='red'/>",
     {{30, 30, red}, {10, 10, clear}, {25, 15, clear}}},
    {"UseMovesByXAndYAndKeepsLinksOfEitherName",
     "<defs><rect id='r' width='10' height='10'/></defs><use xlink:href='#r' x='30' fill='blue'/>"
     "<use href='#r' y='30' fill='red'/>",
     {{35, 5, blue}, {5, 35, red}, {5, 5, clear}}},
    {"DefsAndUnknownElementsDrawNothing",
     "<defs><rect width='40' height='40' fill='red'/></defs><frob><rect width='40' height='40' fill='red'/></frob>"
     "<rect width='10' height='10' fill='blue' data-kind='x' display='inline'/><rect x='20' width='10' height='10' "
     "fill='red' display='none'/>",
     {{20, 30, clear}, {5, 5, blue}, {25, 5, clear}}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to live in the same namespace as
// Drawing. Without it a failure would print the raw bytes of the struct.
void PrintTo(const Drawing& d, std::ostream* os) { *os << d.name; }

class Drawings : public ::testing::TestWithParam<Drawing> {};

TEST_P(Drawings, HaveTheirPixels) {
    const Drawing& d = GetParam();
    // Drawing at twice the size lets a probe fall on half units: (4.5, 24.5) reads pixel (9, 49).
    // Points just inside the far edge stay in range, as 39.8 becomes pixel 79 of 80.
    auto bitmap = render(d.body, 2);
    for (const Probe& p : d.probes) {
        std::uint32_t got = bitmap->getPixel32(int(p.x * 2), int(p.y * 2));
        EXPECT_TRUE(near(got, p.argb, p.tolerance))
            << "at (" << p.x << ", " << p.y << "): " << hex(got) << ", wanted " << hex(p.argb);
    }
}

// The last argument names the cases after their table entries, so a single drawing can be picked
// with a test filter instead of by its index.
INSTANTIATE_TEST_SUITE_P(Svg, Drawings, ::testing::ValuesIn(drawings),
                         [](const auto& info) { return std::string(info.param.name); });

// The last field is a piece of text the error message must contain, which ties a case to its own
// reason for refusal: a drawing turned down for some other fault fails the test.
struct Refusal {
    const char* name;
    std::string body;
    const char* says;
};

// The tags are balanced and the rectangle is valid, so depth is the only thing there is to refuse.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<g>";
    s += "<rect width='1' height='1'/>";
    for (int i = 0; i < depth; ++i) s += "</g>";
    return s;
}

// Ten uses of the one before, ten times over: ten billion rectangles from a few hundred bytes.
std::string laughs() {
    std::string s = "<defs><rect id='l0' width='1' height='1'/>";
    for (int i = 1; i <= 10; ++i) {
        s += "<g id='l" + std::to_string(i) + "'>";
        // Each group refers only to the one before it, so there is no cycle to detect and the
        // nesting stays shallow. What grows is the number of elements drawn, by a factor of ten
        // per level.
        for (int k = 0; k < 10; ++k) s += "<use href='#l" + std::to_string(i - 1) + "'/>";
        s += "</g>";
    }
    return s + "</defs><use href='#l10'/>";
}

// One long outline drawn a few thousand times over.
std::string longPathUsedOverAndOver() {
    std::string d = "M0 0";
    while (d.size() < 20000) d += " L1 1 L0 1";
    // The repeated piece is ten characters long and holds two lines, so the outline has about 4000
    // lines, and 2000 uses of it come to some 8 million. There is no nesting here: the cost comes
    // from the length of the path times its uses.
    std::string s = "<defs><path id='p' d='" + d + "'/></defs>";
    for (int i = 0; i < 2000; ++i) s += "<use href='#p'/>";
    return s;
}

// Similar faults are told apart by their messages. In "L-.e5" a number has begun but has no
// digits, so it is malformed; in "L--5" nothing after the first sign can start a number, so the
// coordinate is missing. A rotation takes one or three values, which is why two are refused, and
// MissingReference expects the unknown id itself in the message.
const std::vector<Refusal> refusals = {
    {"UseCycle", "<defs><g id='a'><use href='#b'/></g><g id='b'><use href='#a'/></g></defs><use href='#a'/>", "itself"},
    {"UseOfItself", "<use id='u' href='#u'/>", "itself"},
    {"TooDeep", nested(80), "too deeply"},
    {"Blowup", laughs(), "too often"},
    {"LongPathUsedOverAndOver", longPathUsedOverAndOver(), "too often"},
    {"GradientCycle",
     "<linearGradient id='a' href='#b'/><linearGradient id='b' href='#a'/><rect width='4' height='4' fill='url(#a)'/>",
     "cycle"},
    {"MissingReference", "<rect width='4' height='4' fill='url(#nothing)'/>", "nothing"},
    {"NumberWithoutDigits", "<path d='M10 10L-.e5 3'/>", "malformed number"},
    {"DoubleSign", "<path d='M10 10L--5 3'/>", "missing"},
    {"CoordinateMissing", "<path d='M10 10 L20'/>", "missing"},
    {"PathWithoutMove", "<path d='L10 10'/>", "move"},
    {"UnknownPathCommand", "<path d='M0 0 X10 10'/>", "command"},
    {"BadArcFlag", "<path d='M0 0 A5 5 0 2 1 10 10'/>", "flag"},
    {"LetterInALength", "<circle r='1O'/>", "malformed number"},
    {"ShortColour", "<rect width='4' height='4' fill='#12'/>", "colour"},
    {"UnknownColourName", "<rect width='4' height='4' fill='reddish'/>", "colour"},
    {"TransformArity", "<rect width='4' height='4' transform='rotate(1 2)'/>", "rotate"},
    {"NumberOutOfRange", "<circle r='1e999'/>", "malformed number"},
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, SayWhatIsWrong) {
    const Refusal& r = GetParam();
    // Both parsing and drawing happen inside render(), so a refusal may come from either. Only
    // SvgError is caught; any other exception escapes to GoogleTest and fails the case.
    try {
        render(r.body);
        ADD_FAILURE() << "drawn without a word";
    } catch (const SvgError& e) {
        EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Svg, Refusals, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SvgDocument, RefusesWhatIsNotADrawing) {
    // The four refusals are, in order, an unfinished tag, a root element that is not svg, a view
    // box of zero width, and a view box with three numbers in place of four.
    EXPECT_THROW(Svg("<svg"), SvgError);
    EXPECT_THROW(Svg("<g viewBox='0 0 1 1'/>"), SvgError);
    EXPECT_THROW(Svg("<svg viewBox='0 0 0 1'/>"), SvgError);
    EXPECT_THROW(Svg("<svg viewBox='0 0 1'/>"), SvgError);
    // The padding alone uses up the whole allowance, so the tags around it push the text over the
    // limit while it is still well-formed.
    std::string big = "<svg viewBox='0 0 1 1'>" + std::string(Svg::maxBytes, ' ') + "</svg>";
    // The braces are needed: with parentheses the statement would be read as the declaration of a
    // new variable called big, and the text would not be passed at all.
    EXPECT_THROW(Svg{big}, SvgError);
    // With no view box, the size comes from the width and height attributes.
    Svg ok("<svg width='30' height='20'/>");
    EXPECT_EQ(ok.width(), 30);
    EXPECT_EQ(ok.height(), 20);
}

TEST(SvgDocument, ARefusedDrawingLeavesTheContextAsItWas) {
    // The faulty path, whose last line lacks a y, lies inside a group with opacity and scaling and
    // another with a clip. By the time it is reached there is state to undo, and "M0 0" has
    // already given the path a current point.
    Svg bad("<svg viewBox='0 0 4 4'><g opacity='.5' transform='scale(2)'><g clip-path='url(#c)'>"
            "<clipPath id='c'><rect width='1' height='1'/></clipPath><path d='M0 0 L1'/></g></g></svg>");
    auto bitmap = std::make_shared<BitmapData>(4, 4, true, 0);
    cairo_t* cr = cairo_create(bitmap->surface());
    // Gives the context a matrix that is not the identity, so the checks below can tell a restored
    // matrix from a reset one. A leftover scale(2) would show as an xx of 2.
    cairo_translate(cr, 1, 1);
    EXPECT_THROW(bad.draw(cr), SvgError);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    EXPECT_EQ(m.x0, 1);
    EXPECT_EQ(m.xx, 1);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    // The current path is not part of what cairo_save and cairo_restore cover, so it needs a check
    // of its own.
    EXPECT_FALSE(cairo_has_current_point(cr));
    // No group is left open: the target is still the bitmap.
    EXPECT_EQ(cairo_get_group_target(cr), bitmap->surface());
    cairo_destroy(cr);
}

// The colour emoji font of the same artwork, on a font map of its own.
class EmojiFont {
public:
    static constexpr const char* file = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    // The font size its largest bitmaps are drawn at, one bitmap pixel to one pixel.
    static constexpr double strike = 109;

    EmojiFont() {
        FcConfig* config = FcConfigCreate();
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file));
        // The FreeType backend is asked for by name because its map is a fontconfig one, which the
        // cast on the next line relies on.
        map_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map_), config);
        // The map takes its own reference to the configuration, so the one from FcConfigCreate is
        // given up here.
        FcConfigDestroy(config);
        context_ = pango_font_map_create_context(map_);
        platform::Fonts::applyFixedLayout(context_);
    }
    ~EmojiFont() {
        // The context goes before the map it was made from. Setting a null configuration makes the
        // map let go of the private one before the map itself is released.
        g_object_unref(context_);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map_), nullptr);
        g_object_unref(map_);
    }
    // The class holds raw references that its destructor drops, so a copy would release them
    // twice.
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    // The emoji at the strike's size, cropped to its ink; null when the font lacks it.
    std::shared_ptr<BitmapData> draw(const std::string& emoji) const {
        PangoLayout* layout = pango_layout_new(context_);
        PangoFontDescription* desc = pango_font_description_from_string("Noto Color Emoji");
        // An absolute size is in device units and not points, so the screen resolution plays no
        // part and the strike's bitmaps are not rescaled.
        pango_font_description_set_absolute_size(desc, strike * PANGO_SCALE);
        pango_layout_set_font_description(layout, desc);
        // The layout keeps a copy of the description, so ours can be freed at once.
        pango_font_description_free(desc);
        pango_layout_set_text(layout, emoji.data(), int(emoji.size()));
        std::shared_ptr<BitmapData> out;
        // Pango draws a placeholder box for a glyph it cannot find. Counting unknown glyphs first
        // keeps that box from being taken for artwork; the result then stays null.
        if (pango_layout_get_unknown_glyphs_count(layout) == 0) {
            PangoRectangle ink, logical;
            pango_layout_get_pixel_extents(layout, &ink, &logical);
            // The eight extra pixels and the start at (4, 4) leave a border of four around the
            // logical box, room for ink that reaches slightly beyond it.
            auto canvas = std::make_shared<BitmapData>(logical.width + 8, logical.height + 8, true, 0);
            cairo_t* cr = cairo_create(canvas->surface());
            cairo_move_to(cr, 4, 4);
            pango_cairo_show_layout(cr, layout);
            cairo_destroy(cr);
            canvas->markDirty();
            out = cropToInk(*canvas);
        }
        g_object_unref(layout);
        return out;
    }

    static std::shared_ptr<BitmapData> cropToInk(const BitmapData& b) {
        // The bounds start inside out, so the first inked pixel sets all four. Pixels with an
        // alpha of 8 or less do not count as ink, which keeps a faint fringe from widening the
        // crop.
        int x0 = b.width(), y0 = b.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if ((b.getPixel32(x, y) >> 24) > 8) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        // Still -1 when no pixel passed the threshold; there is then nothing to crop and the
        // caller gets null.
        if (x1 < 0) return nullptr;
        // Both bounds are inclusive, hence the added one: ink from column 3 to column 7 is 5 wide.
        auto out = std::make_shared<BitmapData>(x1 - x0 + 1, y1 - y0 + 1, true, 0);
        cairo_t* cr = cairo_create(out->surface());
        cairo_set_source_surface(cr, b.surface(), -x0, -y0);
        cairo_paint(cr);
        cairo_destroy(cr);
        out->markDirty();
        return out;
    }

private:
    PangoFontMap* map_ = nullptr;
    PangoContext* context_ = nullptr;
};

// Every emoji the content's pictures use, each once.
std::vector<std::string> contentEmoji() {
    fs::path packs = fs::path(TEST_DATA_DIR).parent_path().parent_path() / "content" / "packs";
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(packs))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::set<std::string> seen;
    std::vector<std::string> out;
    std::vector<const nlohmann::json*> todo;
    std::vector<nlohmann::json> docs;
    docs.reserve(files.size());
    for (auto& f : files) docs.push_back(nlohmann::json::parse(std::ifstream(f)));
    // The work list points into docs, so the pointers are taken only once all the documents are in
    // place and the vector will not move them.
    for (auto& d : docs) todo.push_back(&d);
    // Walks the JSON with an explicit stack and no recursion. The order in which values are
    // visited does not matter, since the result is sorted at the end.
    while (!todo.empty()) {
        const nlohmann::json* j = todo.back();
        todo.pop_back();
        if (j->is_object()) {
            // Looks for the key at any depth and takes it only when its value is a string. The
            // insert comes last in the condition, so it runs only for such a value, and its result
            // lets the first occurrence through and drops repeats.
            if (auto it = j->find("emoji"); it != j->end() && it->is_string() && seen.insert(it->get<std::string>()).second)
                out.push_back(it->get<std::string>());
            for (auto& v : *j) todo.push_back(&v);
        } else if (j->is_array()) {
            for (auto& v : *j) todo.push_back(&v);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Goes through the encoded PNG and back, so what is measured is the picture as it is delivered. A
// failed decode is recorded and null is still returned, so callers have to check for it.
std::shared_ptr<BitmapData> svgEmoji(const std::string& emoji, int side) {
    auto pic = contentgen::lottie::emojiPicture(emoji, side);
    auto bitmap = platform::decodeImage(pic.png);
    EXPECT_TRUE(bitmap) << emoji;
    return bitmap;
}

// The mean difference of two pictures' premultiplied channels, 0 to 1, over the box holding
// both, their centres laid on one another to the pixel that fits best.
double difference(const BitmapData& a, const BitmapData& b) {
    // The two extra pixels leave at least one free on each side of the larger picture, so a shift
    // of one in any direction stays inside the box.
    int w = std::max(a.width(), b.width()) + 2, h = std::max(a.height(), b.height()) + 2;
    auto channels = [&](const BitmapData& bm, int dx, int dy) {
        std::vector<int> out(std::size_t(w) * h * 4, 0);
        // Cairo may hold drawing back, so a surface has to be flushed before its memory is read
        // directly. Rows are then found by the stride, which may be wider than the pixels.
        cairo_surface_flush(bm.surface());
        const unsigned char* data = cairo_image_surface_get_data(bm.surface());
        int stride = cairo_image_surface_get_stride(bm.surface());
        int ox = (w - bm.width()) / 2 + dx, oy = (h - bm.height()) / 2 + dy;
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x)
                for (int c = 0; c < 4; ++c)
                    out[(std::size_t(y + oy) * w + (x + ox)) * 4 + c] = data[std::size_t(y) * stride + 4 * x + c];
        return out;
    };
    auto fixed = channels(a, 0, 0);
    // One is the largest value the mean can take, so the first placement tried can only lower it
    // or match it.
    double best = 1;
    // Tries nine placements. Cropping and centring round to whole pixels, so two equal pictures
    // may lie one pixel apart, and without the search that offset would count as a difference in
    // the artwork.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            auto moved = channels(b, dx, dy);
            double sum = 0;
            for (std::size_t i = 0; i < fixed.size(); ++i) sum += std::abs(fixed[i] - moved[i]);
            // The mean runs over the whole box, empty margins included. A difference of 10 in all
            // channels everywhere gives 10 / 255, about 0.039.
            best = std::min(best, sum / (255.0 * double(fixed.size())));
        }
    return best;
}

std::shared_ptr<BitmapData> scaledTo(const BitmapData& b, int side) {
    // The longer side becomes the requested one and the other keeps the proportion: 136 x 128
    // scaled to 251 gives 251 x 236. The lower limit of 1 below keeps a very thin picture from
    // rounding down to no pixels.
    double k = double(side) / std::max(b.width(), b.height());
    auto out = std::make_shared<BitmapData>(std::max(1, int(std::lround(b.width() * k))),
                                            std::max(1, int(std::lround(b.height() * k))), true, 0);
    cairo_t* cr = cairo_create(out->surface());
    // The scale has to be set before the source, because cairo fixes a source to the matrix in
    // force when it is set. The filter belongs to that source, so it comes after.
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, b.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    out->markDirty();
    return out;
}

// Pages of pairs, the font's bitmap as puzzles drew it (scaled up to the side) beside the SVG
// drawn at that side, to be looked at.
void writeSheets(const fs::path& dir, const std::vector<std::string>& emoji, const EmojiFont& font, int side,
                 const std::string& prefix, int pairsPerRow, int rows) {
    constexpr int gap = 12;
    // A pair is two pictures with a gap before, between and after them. At a side of 251 that
    // makes a cell of 263 and a pair 538 wide.
    int cell = side + gap, pairW = 2 * side + 3 * gap;
    for (std::size_t first = 0, page = 0; first < emoji.size(); first += pairsPerRow * rows, ++page) {
        std::size_t count = std::min<std::size_t>(pairsPerRow * rows, emoji.size() - first);
        // Rounds up, so a last page that is partly filled is only as tall as it needs to be: 5
        // pairs at 4 to a row take (5 + 3) / 4 = 2 rows.
        int rowCount = int((count + pairsPerRow - 1) / pairsPerRow);
        BitmapData sheet(pairsPerRow * pairW, rowCount * cell + gap, false, 0xfff3efe6);
        cairo_t* cr = cairo_create(sheet.surface());
        for (std::size_t i = 0; i < count; ++i) {
            int px = int(i % pairsPerRow) * pairW, py = int(i / pairsPerRow) * cell + gap;
            cairo_set_source_rgb(cr, 0.87, 0.84, 0.78);
            cairo_rectangle(cr, px + gap / 2.0, py - gap / 2.0, pairW - gap, cell);
            cairo_fill(cr);
            auto place = [&](const std::shared_ptr<BitmapData>& b, int x) {
                // A picture that could not be made leaves its half of the pair empty, and the rest
                // of the sheet is still drawn.
                if (!b) return;
                cairo_set_source_surface(cr, b->surface(), x + (side - b->width()) / 2, py + (side - b->height()) / 2);
                cairo_paint(cr);
            };
            auto bitmap = font.draw(emoji[first + i]);
            place(bitmap ? scaledTo(*bitmap, side) : nullptr, px + gap);
            place(svgEmoji(emoji[first + i], side), px + 2 * gap + side);
        }
        cairo_destroy(cr);
        sheet.markDirty();
        char name[64];
        // Pages count from 01 and are padded to two digits, so the files sort in page order.
        std::snprintf(name, sizeof name, "%s-%02zu.png", prefix.c_str(), page + 1);
        platform::savePng(sheet, dir / name);
    }
}

}  // namespace

// Where the set's artwork is newer than the font's, the font is no reference: these were looked
// at side by side (the sheets this check writes) and are the same things, newly drawn.
const std::set<std::string> redrawn = {
    "🦴", "🚰", "🦶", "🏊", "🏘️", "🏄", "🪶", "🕺", "⏸️", "🥓", "📢", "📣", "⏪", "⏩", "🚣", "🪂", "🤾",
    "🧥", "🐠", "🔁", "🥒", "💻", "🚀", "🦋", "🐭", "🎭", "🏋️", "🤷", "🤡", "🫰", "🥶", "🏨", "🕳️", "🤏",
    "🛟", "🧽", "🤸", "🧍", "🚢", "🪞", "🧈", "💇", "💂", "🍨", "📏", "😱", "🐶", "🚦", "👋", "🤗", "🤓",
    "🌃", "👌", "🩹", "📺", "🤔", "💃", "💲", "🥅", "📌", "📚", "🛶", "🎻", "🤭", "😭", "👉", "👆", "📖",
    "😇", "🤢", "✋", "🙌", "🔄", "🤞", "😤", "👛", "🎀", "👐", "👍", "🙏", "🥢", "🤫", "😢"};

// The same artwork drawn by the font's maker and by our renderer differs by up to 0.039 (the
// clapper board and the place setting: edge smoothing and sub-pixel placement); drawing without
// gradients, clip paths or group opacity each takes several emoji past 0.05.
constexpr double sameArtwork = 0.042;

TEST(EmojiArtwork, EveryContentEmojiIsFoundAndMatchesTheFontsOwnBitmaps) {
    // Checked before the font object is built, so a machine without this font stops here with a
    // plain reason.
    ASSERT_TRUE(fs::exists(EmojiFont::file));
    auto emoji = contentEmoji();
    // Guards against a content folder that is read but yields little or nothing, which would let
    // the loop below pass without comparing much.
    ASSERT_GT(emoji.size(), 400u);
    EmojiFont font;
    struct Row {
        double diff;
        std::string emoji;
    };
    std::vector<Row> rows;
    for (auto& e : emoji) {
        auto bitmap = font.draw(e);
        ASSERT_TRUE(bitmap) << e;
        // The SVG is drawn at the longer side of the cropped bitmap, so the two are compared at
        // the same scale and the font's pixels are not resampled.
        auto drawn = svgEmoji(e, std::max(bitmap->width(), bitmap->height()));
        ASSERT_TRUE(drawn) << e;
        double diff = difference(*bitmap, *drawn);
        rows.push_back({diff, e});
        // The list is checked in both directions: an emoji on it that comes within the limit fails
        // too, so an entry cannot outlive its reason. Entries are matched as whole strings, so a
        // variation selector has to be written just as the content writes it.
        if (redrawn.contains(e))
            EXPECT_GT(diff, sameArtwork) << e << " now matches the font: it is no longer redrawn";
        else
            EXPECT_LE(diff, sameArtwork) << e << " is drawn unlike the font's bitmap";
    }
    // Largest difference first, so the doubtful cases head the report and the first sheet.
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.diff > b.diff; });
    // Kept in the build folder and not a temporary one, so the report and the sheets are still
    // there after the run. A failed EXPECT above does not prevent them from being written, but a
    // failed ASSERT does.
    fs::path dir = fs::path(TEST_BINARY_DIR) / "emoji-artwork";
    fs::create_directories(dir);
    std::ofstream report(dir / "differences.txt");
    std::vector<std::string> all, redrawnRows;
    for (auto& r : rows) {
        report << r.diff << " " << r.emoji << (redrawn.contains(r.emoji) ? " redrawn" : "") << "\n";
        all.push_back(r.emoji);
        if (redrawn.contains(r.emoji)) redrawnRows.push_back(r.emoji);
    }
    // Twenty pairs to a page for the full set and six for the redrawn ones. Both lists follow the
    // sorted rows, so they keep the order of the report.
    writeSheets(dir, all, font, 251, "all", 4, 5);
    writeSheets(dir, redrawnRows, font, 251, "redrawn", 2, 3);
}
