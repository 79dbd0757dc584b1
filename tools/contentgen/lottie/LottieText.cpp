#include "contentgen/lottie/LottieText.h"

#include "platform/text/Fonts.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include "platform/core/Bitmap.h"
#include "platform/image/ImageCodec.h"

namespace contentgen::lottie {

namespace {

constexpr const char* titleFile = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";
constexpr const char* symbolFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* emojiFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// The emoji font's bitmaps are drawn for this size; larger would only blur.
constexpr double emojiStrike = 109;

const char* familyOf(Typeface face) { return face == Typeface::Title ? "Bebas Neue" : "DejaVu Sans"; }

// Font maps over our own files, made on first use. The emoji font has a map of its own: with
// a text font beside it, pango draws text-style emoji such as U+2744 in black.
class FontKit {
public:
    static FontKit& get() {
        static FontKit kit;
        return kit;
    }
    PangoContext* text() const { return text_.context; }
    PangoContext* emoji() const { return emoji_.context; }

private:
    struct Map {
        PangoFontMap* map = nullptr;
        PangoContext* context = nullptr;
        explicit Map(std::initializer_list<const char*> files) {
            FcConfig* config = FcConfigCreate();
            for (const char* file : files) {
                if (!std::filesystem::exists(file)) {
                    FcConfigDestroy(config);
                    throw std::runtime_error(std::string("font file missing: ") + file);
                }
                FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file));
            }
            map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
            FcConfigDestroy(config);
            context = pango_font_map_create_context(map);
            platform::Fonts::applyFixedLayout(context);
        }
        ~Map() {
            g_object_unref(context);
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), nullptr);
            g_object_unref(map);
        }
        Map(const Map&) = delete;
        Map& operator=(const Map&) = delete;
    };

    // Without a current configuration of its own, fontconfig would load the machine's.
    static bool emptyCurrent() {
        FcConfig* empty = FcConfigCreate();
        FcConfigSetCurrent(empty);
        FcConfigDestroy(empty);
        return true;
    }

    bool ready_ = emptyCurrent();
    Map text_{titleFile, symbolFile};
    Map emoji_{emojiFile};
};

struct LayoutFree {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutFree>;

LayoutPtr makeLayout(PangoContext* context, std::string_view text, const char* family, double size,
                     double letterSpacing = 0) {
    LayoutPtr layout(pango_layout_new(context));
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family);
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), desc);
    pango_font_description_free(desc);
    if (letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(std::lround(letterSpacing * PANGO_SCALE))));
        pango_layout_set_attributes(layout.get(), attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_text(layout.get(), text.data(), int(text.size()));
    return layout;
}

struct Canvas {
    cairo_surface_t* surface;
    cairo_t* cr;
    Canvas(int w, int h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {}
    ~Canvas() {
        cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};

std::vector<Path> toPaths(const cairo_path_t* cp) {
    std::vector<Path> out;
    Path current;
    auto flush = [&] {
        if (current.v.size() >= 2) out.push_back(std::move(current));
        current = Path{};
    };
    for (int i = 0; i < cp->num_data; i += cp->data[i].header.length) {
        const cairo_path_data_t* d = &cp->data[i];
        switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
            flush();
            current.add({d[1].point.x, d[1].point.y});
            break;
        case CAIRO_PATH_LINE_TO:
            current.add({d[1].point.x, d[1].point.y});
            break;
        case CAIRO_PATH_CURVE_TO: {
            if (current.v.empty()) break;
            Vec last = current.v.back();
            current.out.back() = Vec{d[1].point.x, d[1].point.y} - last;
            Vec end{d[3].point.x, d[3].point.y};
            current.add(end, Vec{d[2].point.x, d[2].point.y} - end);
            break;
        }
        case CAIRO_PATH_CLOSE_PATH:
            // The outline's last point often repeats its first: fold them into one vertex.
            if (current.v.size() >= 2) {
                Vec a = current.v.front(), b = current.v.back();
                if (std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6) {
                    current.in.front() = current.in.back();
                    current.v.pop_back();
                    current.in.pop_back();
                    current.out.pop_back();
                }
            }
            current.closed = true;
            flush();
            break;
        }
    }
    flush();
    return out;
}

Outline outlineLayout(PangoLayout* layout, double dx) {
    Canvas canvas(1, 1);
    double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    cairo_move_to(canvas.cr, dx, -baseline);
    pango_cairo_layout_path(canvas.cr, layout);
    Outline o;
    double x1, y1, x2, y2;
    cairo_fill_extents(canvas.cr, &x1, &y1, &x2, &y2);
    cairo_path_t* cp = cairo_copy_path(canvas.cr);
    o.paths = toPaths(cp);
    cairo_path_destroy(cp);
    o.x = x1;
    o.y = y1;
    o.width = x2 - x1;
    o.height = y2 - y1;
    return o;
}

// The ink of a rendered picture: the smallest box holding every pixel that is not clear.
struct Box {
    int x0, y0, x1, y1;
};
Box inkBox(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    Box b{w, h, -1, -1};
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) > 8) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    }
    return b;
}

// The emoji at a font size, cropped to its ink.
std::shared_ptr<platform::BitmapData> drawEmoji(std::string_view emoji, double size) {
    auto layout = makeLayout(FontKit::get().emoji(), emoji, "Noto Color Emoji", size);
    if (pango_layout_get_unknown_glyphs_count(layout.get()) > 0)
        throw std::runtime_error("the emoji font has no \"" + std::string(emoji) + "\"");
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
    int margin = 4;
    int w = std::max(1, logical.width) + 2 * margin, h = std::max(1, logical.height) + 2 * margin;
    Canvas canvas(w, h);
    cairo_move_to(canvas.cr, margin, margin);
    pango_cairo_show_layout(canvas.cr, layout.get());
    Box b = inkBox(canvas.surface);
    if (b.x1 < 0) throw std::runtime_error("the emoji font draws nothing for \"" + std::string(emoji) + "\"");
    int cw = b.x1 - b.x0 + 1, ch = b.y1 - b.y0 + 1;
    auto bitmap = std::make_shared<platform::BitmapData>(cw, ch, true, 0);
    cairo_t* cr = cairo_create(bitmap->surface());
    cairo_set_source_surface(cr, canvas.surface, -b.x0, -b.y0);
    cairo_paint(cr);
    cairo_destroy(cr);
    bitmap->markDirty();
    return bitmap;
}

}  // namespace

Outline outlineText(std::string_view text, Typeface face, double size, double letterSpacing) {
    auto layout = makeLayout(FontKit::get().text(), text, familyOf(face), size, letterSpacing);
    return outlineLayout(layout.get(), 0);
}

std::vector<Outline> outlineLetters(std::string_view text, Typeface face, double size, double letterSpacing) {
    auto line = makeLayout(FontKit::get().text(), text, familyOf(face), size, letterSpacing);
    std::vector<Outline> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        std::string_view ch = text.substr(i, n);
        if (ch != " ") {
            PangoRectangle pos;
            pango_layout_index_to_pos(line.get(), int(i), &pos);
            auto letter = makeLayout(FontKit::get().text(), ch, familyOf(face), size);
            out.push_back(outlineLayout(letter.get(), pos.x / double(PANGO_SCALE)));
        }
        i += n;
    }
    return out;
}

Outline centred(Outline o) {
    Vec c = o.centre();
    for (auto& p : o.paths) p = p.mapped(1, 1, c * -1);
    o.x -= c.x;
    o.y -= c.y;
    return o;
}

Picture emojiPicture(std::string_view emoji, int side) {
    static std::map<std::pair<std::string, int>, Picture> cache;
    auto key = std::make_pair(std::string(emoji), side);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    // First at the font's own size to learn the ink's shape, then at the size that fits.
    auto native = drawEmoji(emoji, emojiStrike);
    double longest = std::max(native->width(), native->height());
    double scale = std::min(1.0, side / longest);
    auto bitmap = scale < 1 ? drawEmoji(emoji, emojiStrike * scale) : native;
    Picture p{platform::encodePng(*bitmap), bitmap->width(), bitmap->height()};
    cache.emplace(key, p);
    return p;
}

}  // namespace contentgen::lottie
