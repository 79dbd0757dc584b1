/*
 * Builds cairo paths, fills them with flat or graded colours, and puts blurred masks and pango
 * lettering around them. A shape is passed as a function because it is replayed on several
 * contexts: one to measure it, one to fill the mask, and the caller's own for the visible fill.
 * Masks are worked out in device pixels, while everything else stays in the caller's user units.
 * Text goes through one layout builder, so measuring, fitting and drawing agree on the ink box.
 * Drawing order matters throughout, since later fills cover the inner parts of earlier ones.
 */
#include "contentgen/sheet/SheetPaint.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "platform/text/Fonts.h"

namespace contentgen::paint {

namespace {

constexpr const char* futuraFile = "/usr/share/fonts/truetype/beteckna/BetecknaGS.ttf";
constexpr const char* impactFile = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";

// The fonts are registered on the first call only. An exception for a missing file leaves the
// static unset, so the next call tries again, while a false result is kept and makes every later
// call throw.
PangoContext* textContext() {
    static bool registered = [] {
        for (auto* f : {futuraFile, impactFile})
            if (!std::filesystem::exists(f)) throw std::runtime_error(std::string("missing font ") + f);
        return platform::Fonts::registerFont(futuraFile, std::string(platform::Fonts::defaultFamily)) &&
               platform::Fonts::registerFont(impactFile, "Impact");
    }();
    if (!registered) throw std::runtime_error("cannot load the lettering fonts");
    return platform::Fonts::context();
}

struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

LayoutPtr makeLayout(const std::string& text, const TextStyle& style) {
    LayoutPtr layout(pango_layout_new(textContext()));
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, style.font == Font::Impact ? "Impact" : "Futura Medium");
    // An absolute size is in device units, so no font resolution enters into it. Pango counts in
    // 1/1024 units: size 32 is passed as 32768.
    pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), desc);
    pango_font_description_free(desc);
    if (style.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        // The list takes ownership of the attribute, and the layout holds its own reference to the
        // list, so only the list is released here.
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(style.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout.get(), attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    return layout;
}

// The ink box covers the marks of the glyphs, without the line spacing of the logical box. It is
// in pango units, relative to the layout's origin.
PangoRectangle inkOf(PangoLayout* layout) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    return ink;
}

// Three box passes approximate a gaussian; separable, integer only, so it is exact every run.
void boxPass(std::vector<int>& line, std::vector<int>& tmp, int radius) {
    // A running sum replaces re-adding the window at each step. Samples past the ends count as
    // zero but the divisor stays the full window, so values fade at the borders. With radius 1,
    // {0, 0, 9, 0, 0} becomes {0, 3, 3, 3, 0}. tmp must be as long as line; the swap leaves the
    // result in line.
    int n = int(line.size());
    int window = 2 * radius + 1;
    long sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < n) ? line[i] : 0;
    for (int i = 0; i < n; ++i) {
        tmp[i] = int((sum + window / 2) / window);
        int out = i - radius, in = i + radius + 1;
        if (out >= 0) sum -= line[out];
        if (in < n) sum += line[in];
    }
    line.swap(tmp);
}

void blurA8(cairo_surface_t* s, int radius) {
    if (radius <= 0) return;
    // Cairo must finish pending drawing before the bytes are touched directly, and must be told of
    // the change afterwards by the mark_dirty call below.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<int> line, tmp;
    line.resize(w);
    tmp.resize(w);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) line[x] = data[y * stride + x];
        for (int p = 0; p < 3; ++p) boxPass(line, tmp, radius);
        for (int x = 0; x < w; ++x) data[y * stride + x] = static_cast<unsigned char>(std::clamp(line[x], 0, 255));
    }
    // Columns are blurred from the rows' results, so the buffers are resized to the height first.
    line.resize(h);
    tmp.resize(h);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) line[y] = data[y * stride + x];
        for (int p = 0; p < 3; ++p) boxPass(line, tmp, radius);
        for (int y = 0; y < h; ++y) data[y * stride + x] = static_cast<unsigned char>(std::clamp(line[y], 0, 255));
    }
    cairo_surface_mark_dirty(s);
}

// The shape as a blurred A8 mask in the target's device pixels, only as big as the shape and
// its blur need: scenery draws many small glows on big pictures.
struct Mask {
    // Owned by whoever holds the Mask until paintMask destroys it; x and y are its top-left corner
    // in the target's pixels.
    cairo_surface_t* surface = nullptr;
    int x = 0, y = 0;
};

Mask blurredMask(cairo_t* cr, const PathFn& shape, double dx, double dy, double blur) {
    cairo_surface_t* target = cairo_get_target(cr);
    int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The root of the determinant is the average scale of the matrix, and a rotation does not
    // change it. At scale 2, a blur of 3 gives radius 3.
    double scale = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    int radius = int(std::lround(blur * scale / 2));

    // The shape is traced here only to measure it. One pixel is enough, because path extents do
    // not depend on the surface size.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* pc = cairo_create(probe);
    cairo_transform(pc, &m);
    cairo_translate(pc, dx, dy);
    shape(pc);
    double x0, y0, x1, y1;
    // Cairo stores the path in device space, so resetting the matrix before asking makes the
    // extents come back in device pixels.
    cairo_identity_matrix(pc);
    cairo_path_extents(pc, &x0, &y0, &x1, &y1);
    cairo_destroy(pc);
    cairo_surface_destroy(probe);

    // Each of the three passes spreads the shape by radius, so less padding would cut the halo
    // off. Radius 3 gives 11 pixels a side.
    int pad = 3 * radius + 2;
    int left = std::max(0, int(std::floor(x0)) - pad), top = std::max(0, int(std::floor(y0)) - pad);
    int right = std::min(tw, int(std::ceil(x1)) + pad), bottom = std::min(th, int(std::ceil(y1)) + pad);
    // A shape wholly outside the target leaves an empty or negative range, which becomes a side of
    // one pixel.
    Mask mask{cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(1, right - left), std::max(1, bottom - top)), left,
              top};
    cairo_t* mc = cairo_create(mask.surface);
    // Points go through these calls from last to first: the offset in user units, then the
    // caller's matrix, then the shift into the mask's corner.
    cairo_translate(mc, -left, -top);
    cairo_transform(mc, &m);
    cairo_translate(mc, dx, dy);
    cairo_set_fill_rule(mc, cairo_get_fill_rule(cr));
    cairo_new_path(mc);
    shape(mc);
    cairo_fill(mc);
    cairo_destroy(mc);
    blurA8(mask.surface, radius);
    return mask;
}

// The mask is already in device pixels, so the caller's matrix must not apply to it again. The
// surface is destroyed at the end, so a Mask can be painted only once.
void paintMask(cairo_t* cr, Mask mask, Colour c) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    setColour(cr, c);
    cairo_mask_surface(cr, mask.surface, mask.x, mask.y);
    cairo_restore(cr);
    cairo_surface_destroy(mask.surface);
}

}  // namespace

// t is not clamped: 0 gives a, 1 gives b, and values outside that range overshoot. The helpers
// below pass c's own alpha in the second colour, so opacity stays the same.
Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Colour lighter(Colour c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Colour darker(Colour c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Colour withAlpha(Colour c, double a) { return {c.r, c.g, c.b, a}; }
// The weights add up to 1, so a grey stays as it is. Pure red has y = 0.3, and t = 0.5 turns it
// into (0.65, 0.15, 0.15).
Colour greyed(Colour c, double t) {
    double y = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    return mix(c, {y, y, y, c.a}, t);
}

void setColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    roundedRect(cr, x, y, w, h, r, r, r, r);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double tl, double tr, double br, double bl) {
    double lim = std::min(w, h) / 2;
    // No corner may exceed half the shorter side, or neighbouring arcs would overlap. A radius of
    // 16 on a 100 x 20 box becomes 10.
    tl = std::min(tl, lim), tr = std::min(tr, lim), br = std::min(br, lim), bl = std::min(bl, lim);
    cairo_new_sub_path(cr);
    // Each arc first draws a line from the current point to its own start, which is where the
    // straight edges come from.
    cairo_arc(cr, x + w - tr, y + tr, tr, -pi / 2, 0);
    cairo_arc(cr, x + w - br, y + h - br, br, 0, pi / 2);
    cairo_arc(cr, x + bl, y + h - bl, bl, pi / 2, pi);
    cairo_arc(cr, x + tl, y + tl, tl, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * pi);
    cairo_close_path(cr);
}

// The matrix is restored but the path stays, so a later stroke keeps an even pen width. rx and ry
// must not be zero, as cairo rejects a matrix that cannot be inverted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double turn) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_scale(cr, rx, ry);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
}

// Outer and inner corners alternate, starting straight up when turn is 0. Five points make ten
// corners, 36 degrees apart. After new_sub_path there is no current point, so the first line_to
// acts as a move.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * points; ++i) {
        double a = -pi / 2 + turn + i * pi / points;
        double r = (i % 2) ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void setGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                 std::initializer_list<std::pair<double, Colour>> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (auto& [o, c] : stops) cairo_pattern_add_color_stop_rgba(p, o, c.r, c.g, c.b, c.a);
    cairo_set_source(cr, p);
    // The context keeps its own reference to the pattern, so this one can be dropped.
    cairo_pattern_destroy(p);
}

void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
               std::initializer_list<std::pair<double, Colour>> stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    for (auto& [o, c] : stops) cairo_pattern_add_color_stop_rgba(p, o, c.r, c.g, c.b, c.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// The shape runs only on the mask's contexts, so the path and source of cr are left as they were.
void softShadow(cairo_t* cr, const PathFn& shape, double dx, double dy, double blur, Colour c) {
    paintMask(cr, blurredMask(cr, shape, dx, dy, blur), c);
}

// Passes stack their opacity: where the mask is full, two passes at alpha 0.5 give 0.75.
void glow(cairo_t* cr, const PathFn& shape, double blur, Colour c, int passes) {
    for (int i = 0; i < passes; ++i) softShadow(cr, shape, 0, 0, blur, c);
}

void glossyRect(cairo_t* cr, double x, double y, double w, double h, const Gloss& g) {
    double rw = g.rimWidth;
    roundedRect(cr, x, y, w, h, g.radius);
    setGradient(cr, 0, y, 0, y + h,
                {{0, lighter(g.rim, 0.35)}, {0.34, g.rim}, {0.66, g.rim}, {1, darker(g.rim, 0.3)}});
    cairo_fill(cr);

    // Taking the rim width off the radius keeps the inner corners concentric with the outer ones.
    double bx = x + rw, by = y + rw, bw = w - 2 * rw, bh = h - 2 * rw, br = std::max(0.0, g.radius - rw);
    // Pressed swaps the light and dark ends, so the body looks sunken.
    Colour top = g.pressed ? darker(g.body, 0.12) : lighter(g.body, 0.28);
    Colour bottom = g.pressed ? lighter(g.body, 0.08) : darker(g.body, 0.28);
    roundedRect(cr, bx, by, bw, bh, br);
    setGradient(cr, 0, by, 0, by + bh, {{0, top}, {0.34, g.body}, {0.66, g.body}, {1, bottom}});
    cairo_fill(cr);

    if (g.shine > 0) {
        // For a body 100 high with rimWidth 4, inset is 5, so the highlight runs from 3 to 33,
        // just above the flat band that starts at 34.
        double inset = std::max(rw * 0.6, bh * 0.05);
        double gh = bh * 0.3;
        roundedRect(cr, bx + inset, by + inset * 0.6, bw - 2 * inset, gh, std::max(0.0, br - inset * 0.6),
                    std::max(0.0, br - inset * 0.6), gh * 0.3, gh * 0.3);
        double shine = g.pressed ? g.shine * 0.35 : g.shine;
        setGradient(cr, 0, by, 0, by + inset * 0.6 + gh,
                    {{0, rgb(0xffffff, shine)}, {1, rgb(0xffffff, shine * g.shineEnd)}});
        cairo_fill(cr);
    }
}

void glossyCircle(cairo_t* cr, double cx, double cy, double r, const Gloss& g) {
    circle(cr, cx, cy, r);
    setGradient(cr, 0, cy - r, 0, cy + r, {{0, lighter(g.rim, 0.45)}, {0.5, g.rim}, {1, darker(g.rim, 0.35)}});
    cairo_fill(cr);
    double br = r - g.rimWidth;
    circle(cr, cx, cy, br);
    Colour top = g.pressed ? darker(g.body, 0.15) : lighter(g.body, 0.3);
    Colour bottom = g.pressed ? lighter(g.body, 0.05) : darker(g.body, 0.3);
    setGradient(cr, 0, cy - br, 0, cy + br, {{0, top}, {0.55, g.body}, {1, bottom}});
    cairo_fill(cr);
    if (g.shine > 0) {
        double shine = g.pressed ? g.shine * 0.35 : g.shine;
        cairo_save(cr);
        // This ellipse spans from cy - 0.91 br to cy + 0.01 br. The matrix is restored before
        // setGradient because a pattern is tied to the matrix in force when it is set.
        cairo_translate(cr, cx, cy - br * 0.45);
        cairo_scale(cr, br * 0.72, br * 0.46);
        circle(cr, 0, 0, 1);
        cairo_restore(cr);
        setGradient(cr, 0, cy - br, 0, cy, {{0, rgb(0xffffff, shine)}, {1, rgb(0xffffff, shine * 0.08)}});
        cairo_fill(cr);
    }
}

void iconFill(cairo_t* cr, const PathFn& shape, Colour fill, double shadowDy, double shadowBlur,
              double shadowAlpha) {
    if (shadowAlpha > 0) softShadow(cr, shape, 0, shadowDy, shadowBlur, rgb(0x000000, shadowAlpha));
    // The shape may change the fill rule, so the save keeps that from reaching the caller.
    // new_path drops anything left over, which would otherwise be filled as well.
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

TextBox measureText(const std::string& text, const TextStyle& style) {
    auto layout = makeLayout(text, style);
    PangoRectangle ink = inkOf(layout.get());
    // The outline adds its width on both sides. The shadow moves the ink one way only, up or down,
    // so its distance is added once.
    return {double(ink.width) / PANGO_SCALE + 2 * style.outlineWidth,
            double(ink.height) / PANGO_SCALE + 2 * style.outlineWidth + std::abs(style.shadowDy)};
}

double fitSize(const std::string& text, TextStyle style, double maxW, double maxH) {
    TextBox box = measureText(text, style);
    // The 1.0 stops text from growing, and empty ink skips the division. A 200 x 40 box into 100 x
    // 30 gives k = 0.5, so size 32 becomes 16.
    double k = std::min({1.0, box.width > 0 ? maxW / box.width : 1.0, box.height > 0 ? maxH / box.height : 1.0});
    return style.size * k;
}

void drawText(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy) {
    auto layout = makeLayout(text, style);
    PangoRectangle ink = inkOf(layout.get());
    double ox = cx - (ink.x + ink.width / 2.0) / PANGO_SCALE;
    // Text and shadow are centred as a pair: a shadowDy of 4 lifts the letters by 2.
    double oy = cy - (ink.y + ink.height / 2.0) / PANGO_SCALE - style.shadowDy / 2;
    auto path = [&](cairo_t* c) {
        cairo_move_to(c, ox, oy);
        pango_cairo_layout_path(c, layout.get());
    };
    cairo_save(cr);
    // Round joins keep sharp glyph corners from growing spikes when stroked.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (style.shadowDy != 0) {
        cairo_save(cr);
        cairo_translate(cr, 0, style.shadowDy);
        cairo_new_path(cr);
        path(cr);
        setColour(cr, style.shadow);
        if (style.outlineWidth > 0) {
            // A stroke is centred on the glyph edge and the fill covers its inner half, so double
            // the width leaves outlineWidth showing.
            cairo_set_line_width(cr, 2 * style.outlineWidth);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    path(cr);
    if (style.outlineWidth > 0) {
        setColour(cr, style.outline);
        cairo_set_line_width(cr, 2 * style.outlineWidth);
        cairo_stroke_preserve(cr);
    }
    if (style.gradient) {
        // The gradient runs over the ink itself, so both end colours are reached within the
        // letters.
        double top = oy + double(ink.y) / PANGO_SCALE, bottom = top + double(ink.height) / PANGO_SCALE;
        setGradient(cr, 0, top, 0, bottom, {{0, style.fill}, {0.5, mix(style.fill, style.fill2, 0.4)}, {1, style.fill2}});
    } else {
        setColour(cr, style.fill);
    }
    // Must follow the choice of source above: the stroke uses the same fill and covers the inner
    // edge of the outline.
    if (style.bold > 0) {
        cairo_set_line_width(cr, style.bold);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawTextFitted(cairo_t* cr, const std::string& text, TextStyle style, double cx, double cy, double maxW,
                    double maxH) {
    double size = fitSize(text, style, maxW, maxH);
    // Every length in the style shrinks by the same factor, so the proportions hold. style.size
    // must not be zero.
    double k = size / style.size;
    style.size = size;
    style.outlineWidth *= k;
    style.shadowDy *= k;
    style.letterSpacing *= k;
    style.bold *= k;
    drawText(cr, text, style, cx, cy);
}

std::shared_ptr<platform::BitmapData> render(int w, int h, double scale, const std::function<void(cairo_t*)>& draw,
                                             bool opaque) {
    // Rounded to whole pixels: 33 units at scale 1.5 give 50.
    int pw = int(std::lround(w * scale)), ph = int(std::lround(h * scale));
    auto bitmap = std::make_shared<platform::BitmapData>(pw, ph, !opaque);
    cairo_t* cr = cairo_create(bitmap->surface());
    cairo_scale(cr, scale, scale);
    draw(cr);
    cairo_destroy(cr);
    bitmap->markDirty();
    return bitmap;
}

}  // namespace contentgen::paint
