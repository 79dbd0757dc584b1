/*
 * Lays text out with Pango and draws it through cairo, keeping the result as a bitmap between
 * frames. A setter that changes the shown text, its format or the box runs relayout, which
 * rebuilds the layout, measures it, auto-sizes the box and drops the bitmap. drawContent lays out
 * again if the fonts have changed, then lets drawPicture paint the bitmap or make a new one. When
 * the bitmap would be too large, drawContent calls drawLayout on the target itself. Both routes
 * use drawLayout for glyphs and added underlines, so they show the same text.
 */
#include "platform/text/TextField.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Renderer.h"
#include "platform/text/Fonts.h"
#include "platform/text/HtmlText.h"

namespace platform {

// The text as last drawn, in device pixels, for one linear transform and sub-pixel offset:
// a frame's draw of an unchanged field is one paint.
struct TextField::Picture {
    cairo_surface_t* surface = nullptr;
    // The key a later draw must match exactly: the matrix's linear entries and the translation's
    // fraction of a pixel.
    double a = 0, b = 0, c = 0, d = 0, fracX = 0, fracY = 0;
    int offsetX = 0, offsetY = 0;  // from the whole-pixel part of the translation
    int width = 0, height = 0;
    ~Picture() {
        if (surface) cairo_surface_destroy(surface);
    }
};

namespace {

// Pango takes only valid UTF-8 without NULs.
std::string cleanText(std::string_view s) {
    std::string noNul;
    noNul.reserve(s.size());
    for (char c : s)
        if (c != '\0') noNul += c;
    // Bytes that cannot be decoded come back as U+FFFD, so bad input still shows. The buffer
    // belongs to this function until g_free.
    gchar* valid = g_utf8_make_valid(noNul.data(), static_cast<gssize>(noNul.size()));
    std::string out(valid);
    g_free(valid);
    return out;
}

std::string spanFor(const TextFormat& f) {
    char color[8];
    std::snprintf(color, sizeof color, "#%06x", f.color & 0xFFFFFFu);
    std::string span = "<span foreground=\"" + std::string(color) + "\"";
    if (f.underline) span += " underline=\"single\"";
    return span + ">";
}

// Beyond this (a field blown up by a tween) drawing straight is cheaper than keeping pixels.
constexpr double maxPicturePixels = 2048.0 * 2048.0;

}  // namespace

TextField::TextField() {
    setMouseEnabled(false);
    relayout();
}

TextField::~TextField() {
    if (layout_) g_object_unref(layout_);
}

void TextField::setText(std::string_view plain) {
    // New text takes the default format, so the same text is still laid out again when its current
    // format differs from that default.
    if (!html_ && source_ == plain && format_ == defaultFormat_) return;
    source_ = plain;
    html_ = false;
    format_ = defaultFormat_;
    relayout();
}

void TextField::setHtmlText(std::string_view html) {
    if (html_ && source_ == html && format_ == defaultFormat_) return;
    source_ = html;
    html_ = true;
    format_ = defaultFormat_;
    relayout();
}

std::string TextField::htmlText() const { return html_ ? source_ : escapeHtml(source_); }

void TextField::setTextFormat(const TextFormat& format) {
    if (format_ == format) return;
    format_ = format;
    relayout();
}

#define LAYOUT_FLAG(setter, field)       \
    void TextField::setter(bool v) {     \
        if (field == v) return;          \
        field = v;                       \
        relayout();                      \
    }
LAYOUT_FLAG(setMultiline, multiline_)
LAYOUT_FLAG(setWordWrap, wordWrap_)
LAYOUT_FLAG(setCondenseWhite, condenseWhite_)
#undef LAYOUT_FLAG

void TextField::setHeightFitsText(bool v) {
    if (heightFitsText_ == v) return;
    heightFitsText_ = v;
    relayout();
}

Rectangle TextField::drawArea() const {
    // The text starts a gutter below the top even when the box leaves the gutters out: text 20
    // high has an auto-sized box of 20 but an area of 24.
    double height = heightFitsText_ ? std::max(boxHeight_, textHeight_ + 2 * gutter) : boxHeight_;
    return {0, 0, boxWidth_, height};
}

void TextField::setAutoSize(TextFieldAutoSize v) {
    if (autoSize_ == v) return;
    autoSize_ = v;
    relayout();
}

void TextField::setWidth(double w) {
    double s = std::fabs(scaleX());
    if (!std::isfinite(w) || s == 0) return;
    // Without wrapping, the auto-sized width comes from the text. With wrapping the width stays
    // the caller's, and it sets where lines break.
    if (autoSize_ != TextFieldAutoSize::None && !wordWrap_) return;
    double box = std::max(0.0, w / s);
    if (box == boxWidth_) return;
    boxWidth_ = box;
    relayout();
}

void TextField::setHeight(double h) {
    double s = std::fabs(scaleY());
    if (!std::isfinite(h) || s == 0) return;
    if (autoSize_ != TextFieldAutoSize::None) return;
    double box = std::max(0.0, h / s);
    if (box == boxHeight_) return;
    boxHeight_ = box;
    relayout();
}

bool TextField::applyMarkup(const std::string& markup) {
    PangoAttrList* attrs = nullptr;
    char* text = nullptr;
    GError* error = nullptr;
    // On failure the layout is left as it was, which lets relayout try its next fallback.
    if (!pango_parse_markup(markup.data(), static_cast<int>(markup.size()), 0, &attrs, &text, nullptr, &error)) {
        g_clear_error(&error);
        return false;
    }
    // The layout copies the text and takes its own reference to the attributes, so both are
    // released below.
    pango_layout_set_text(layout_, text, -1);
    pango_layout_set_attributes(layout_, attrs);
    shownText_ = text;
    g_free(text);
    pango_attr_list_unref(attrs);
    return true;
}

// Rebuilds everything from source_, format_ and the flags. Order matters: the box's new width must
// be known before layoutX_, and the underlines before textRect_.
void TextField::relayout() {
    PangoContext* context = Fonts::context();
    fontsGeneration_ = Fonts::generation();
    if (!layout_) layout_ = pango_layout_new(context);

    PangoFontDescription* font = pango_font_description_new();
    std::string family = Fonts::resolveFamily(format_.font);
    pango_font_description_set_family(font, family.c_str());
    double size = std::isfinite(format_.size) ? std::clamp(format_.size, 1.0, 2000.0) : 12.0;
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_font_description_set_weight(font, format_.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, format_.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout_, font);
    pango_font_description_free(font);

    // format_.align indexes this table and share below, so both must keep the order left, centre,
    // right.
    static constexpr PangoAlignment alignments[] = {PANGO_ALIGN_LEFT, PANGO_ALIGN_CENTER, PANGO_ALIGN_RIGHT};
    pango_layout_set_alignment(layout_, alignments[format_.align]);
    double leading = std::isfinite(format_.leading) ? format_.leading : 0;
    pango_layout_set_spacing(layout_, static_cast<int>(std::lround(leading * PANGO_SCALE)));
    if (wordWrap_) {
        // A 100-wide box wraps at 96. The floor of 1 matters because Pango reads a negative width
        // as no wrapping.
        double inner = std::max(1.0, boxWidth_ - 2 * gutter);
        pango_layout_set_width(layout_, static_cast<int>(inner * PANGO_SCALE));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(layout_, -1);
    }

    std::string text = cleanText(source_);
    std::string body;
    if (html_) {
        HtmlOptions options;
        options.condenseWhite = condenseWhite_;
        options.multiline = multiline_;
        options.baseSize = size;
        options.faces = Fonts::families();
        options.defaultFace = std::string(Fonts::defaultFamily);
        body = htmlToPangoMarkup(text, options);
    } else {
        body = escapeHtml(text);
    }
    std::string span = spanFor(format_);
    // Markup pango still refuses shows as its source rather than blanking the field.
    if (!applyMarkup(span + body + "</span>") && !applyMarkup(span + escapeHtml(text) + "</span>")) {
        pango_layout_set_attributes(layout_, nullptr);
        pango_layout_set_text(layout_, text.c_str(), -1);
        shownText_ = text;
    }

    PangoRectangle ink, logical;
    pango_layout_get_extents(layout_, &ink, &logical);
    textWidth_ = double(logical.width) / PANGO_SCALE;
    textHeight_ = double(logical.height) / PANGO_SCALE;
    numLines_ = pango_layout_get_line_count(layout_);
    applyAutoSize();
    findThinUnderlines();

    layoutX_ = gutter;
    if (!wordWrap_) {
        static constexpr double share[] = {0, 0.5, 1};
        // Without a width Pango aligns the lines among themselves, and this places the block. In a
        // 100-wide box, centred text 40 wide starts at 2 + 56 * 0.5 = 30.
        layoutX_ += (boxWidth_ - 2 * gutter - textWidth_) * share[format_.align];
    }
    auto toRect = [&](const PangoRectangle& r) {
        return Rectangle{layoutX_ + double(r.x) / PANGO_SCALE, gutter + double(r.y) / PANGO_SCALE,
                         double(r.width) / PANGO_SCALE, double(r.height) / PANGO_SCALE};
    };
    // Ink can reach outside the logical box, as with slanted glyphs, so both count towards what
    // must be drawn.
    textRect_ = shownText_.empty() ? Rectangle{} : toRect(ink).united(toRect(logical));
    for (auto& u : underlines_) textRect_ = textRect_.united({layoutX_ + u.rect.x, gutter + u.rect.y, u.rect.width, u.rect.height});
    // The picture's key holds the transform but not the text, so a new layout has to drop it.
    picture_.reset();
    unsettled_ = false;
    invalidate();
}

void TextField::applyAutoSize() {
    if (autoSize_ == TextFieldAutoSize::None) return;
    boxHeight_ = textHeight_ + (heightFitsText_ ? 0 : 2 * gutter);
    if (wordWrap_) return;
    double old = boxWidth_;
    boxWidth_ = textWidth_ + 2 * gutter;
    // Growth in the parent's units. A centred box going from 50 to 70 at scale 1 moves left by 10,
    // so its centre stays put.
    double grow = (boxWidth_ - old) * scaleX();
    if (autoSize_ == TextFieldAutoSize::Center) setX(x() - grow / 2);
    else if (autoSize_ == TextFieldAutoSize::Right) setX(x() - grow);
}

void TextField::findThinUnderlines() {
    underlines_.clear();
    PangoLayoutIter* it = pango_layout_get_iter(layout_);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        // In a do-while, continue goes to the condition, so the iterator still advances.
        if (!run) continue;  // a line's end
        bool underlined = false;
        Rgba color = Rgba::fromRgb(format_.color);
        // The last underline and the last foreground in the list win; without a foreground the
        // format's colour holds.
        for (GSList* a = run->item->analysis.extra_attrs; a; a = a->next) {
            auto* attr = static_cast<PangoAttribute*>(a->data);
            if (attr->klass->type == PANGO_ATTR_UNDERLINE) {
                underlined = reinterpret_cast<PangoAttrInt*>(attr)->value != PANGO_UNDERLINE_NONE;
            } else if (attr->klass->type == PANGO_ATTR_FOREGROUND) {
                const PangoColor& c = reinterpret_cast<PangoAttrColor*>(attr)->color;
                color = {c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1};
            }
        }
        PangoFont* font = run->item->analysis.font;
        if (!underlined || !font) continue;
        PangoFontDescription* described = pango_font_describe_with_absolute_size(font);
        double em = double(pango_font_description_get_size(described)) / PANGO_SCALE;
        pango_font_description_free(described);
        PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
        double thickness = double(pango_font_metrics_get_underline_thickness(metrics)) / PANGO_SCALE;
        pango_font_metrics_unref(metrics);
        // At an em of 20, an underline thinner than 1 gets a bar 1.25 thick drawn as well, its top
        // 1.6 below the baseline.
        if (thickness >= em / 20) continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(it, nullptr, &logical);
        double baseline = double(pango_layout_iter_get_baseline(it)) / PANGO_SCALE;
        underlines_.push_back({{double(logical.x) / PANGO_SCALE, baseline + em * 0.08,
                                double(logical.width) / PANGO_SCALE, std::max(1.0, em / 16)},
                               color});
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
}

// Draws at full opacity and leaves cr's clip and source changed; applying alpha is up to the
// caller.
void TextField::drawLayout(cairo_t* cr) const {
    Rectangle area = drawArea();
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    Rgba c = Rgba::fromRgb(format_.color);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_move_to(cr, layoutX_, gutter);
    pango_cairo_show_layout(cr, layout_);
    for (auto& u : underlines_) {
        cairo_set_source_rgb(cr, u.color.r, u.color.g, u.color.b);
        cairo_rectangle(cr, layoutX_ + u.rect.x, gutter + u.rect.y, u.rect.width, u.rect.height);
        cairo_fill(cr);
    }
}

// Draws the cached picture of the text, making it first if the transform's linear part or
// sub-pixel offset changed. False when the picture would be too large to keep.
bool TextField::drawPicture(cairo_t* cr, double alpha) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    Matrix device{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    Rectangle shown = textRect_.intersection(drawArea());
    if (shown.isEmpty()) return true;
    Rectangle bounds = device.applyToRect(shown);
    double left = std::floor(bounds.x) - 1, top = std::floor(bounds.y) - 1;
    double right = std::ceil(bounds.right()) + 1, bottom = std::ceil(bounds.bottom()) + 1;
    unsettled_ = false;
    // Written as a negated <= so that a NaN area is refused too.
    if (!((right - left) * (bottom - top) <= maxPicturePixels)) return false;
    // floor keeps the fraction from 0 up to 1 for negative positions too: -0.25 splits into -1 and
    // 0.75.
    double wholeX = std::floor(m.x0), wholeY = std::floor(m.y0);
    double fracX = m.x0 - wholeX, fracY = m.y0 - wholeY;

    auto& p = picture_;
    bool sameLook = p && p->a == m.xx && p->b == m.yx && p->c == m.xy && p->d == m.yy;
    bool valid = sameLook && p->fracX == fracX && p->fracY == fracY;
    // Moving by fractions of a pixel: the picture is shown on the nearest whole pixels, and made
    // again exactly where the text stops.
    bool moving = !valid && sameLook && !(fracX == seenFracX_ && fracY == seenFracY_) && drawingStageFrame();
    // Recorded on each draw that gets this far, so a second draw at the same fraction no longer
    // counts as moving and rebuilds the picture exactly.
    seenFracX_ = fracX;
    seenFracY_ = fracY;
    unsettled_ = moving;
    if (moving) {
        // A picture made at fraction 0.25 and wanted at 11.5 goes to round(11.25) = 11, so the
        // text appears at 11.25.
        wholeX = std::round(m.x0 - p->fracX);
        wholeY = std::round(m.y0 - p->fracY);
    } else if (!valid) {
        p = std::make_unique<Picture>();
        p->a = m.xx, p->b = m.yx, p->c = m.xy, p->d = m.yy, p->fracX = fracX, p->fracY = fracY;
        p->offsetX = static_cast<int>(left - wholeX);
        p->offsetY = static_cast<int>(top - wholeY);
        p->width = static_cast<int>(right - left);
        p->height = static_cast<int>(bottom - top);
        p->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p->width, p->height);
        cairo_t* pc = cairo_create(p->surface);
        cairo_matrix_t inPicture = m;
        // Maps the text into the surface: with x0 = 10.25 and the text starting at 12.25, left is
        // 11, offsetX is 1 and this is -0.75. The text then starts at 1.25 in the surface, which
        // is painted at 11.
        inPicture.x0 = fracX - p->offsetX;
        inPicture.y0 = fracY - p->offsetY;
        cairo_set_matrix(pc, &inPicture);
        drawLayout(pc);
        cairo_destroy(pc);
    }
    double x = wholeX + p->offsetX, y = wholeY + p->offsetY;
    // The surface already holds device pixels, so it is painted unscaled on whole coordinates.
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, x, y, p->width, p->height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, p->surface, x, y);
    cairo_paint_with_alpha(cr, alpha);
    return true;
}

// New fonts lay the text out again when it is next drawn.
std::uint64_t TextField::drawRevision() const { return (DisplayObject::drawRevision() << 24) ^ Fonts::generation(); }

void TextField::drawContent(RenderContext& ctx) {
    if (fontsGeneration_ != Fonts::generation()) relayout();
    if (shownText_.empty()) return;
    // As a mask the text is drawn fully opaque, whatever the context's alpha.
    double alpha = ctx.asMask ? 1.0 : ctx.alpha;
    if (drawPicture(ctx.cr, alpha)) return;
    if (alpha >= 1) {
        drawLayout(ctx.cr);
        return;
    }
    // The group fades the finished text as a whole, so an underline crossing a glyph does not show
    // through twice. It also confines drawLayout's clip.
    cairo_push_group(ctx.cr);
    drawLayout(ctx.cr);
    cairo_pop_group_to_source(ctx.cr);
    cairo_paint_with_alpha(ctx.cr, alpha);
}

}  // namespace platform
