/*
 * Turns text into vector outlines and emoji into SVG documents or PNG pictures for Lottie artwork.
 * Text is laid out by Pango on a private font map, traced as a cairo path and converted to Path
 * objects whose baseline lies at y = 0. An emoji is looked up by its code points in a JSON icon
 * set, drawn large once to find its ink, then drawn again so that the ink fills the requested
 * size. Fonts, icon set, ink boxes and finished pictures are kept in function-level statics after
 * first use.
 */
#include "contentgen/lottie/LottieText.h"

#include "platform/text/Fonts.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include "platform/core/Bitmap.h"
#include "contentgen/lottie/Svg.h"
#include "platform/image/ImageCodec.h"

namespace contentgen::lottie {

namespace {

// Both files go into one font map, so a character the title face lacks can still be drawn from the
// symbol file.
constexpr const char* titleFile = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";
constexpr const char* symbolFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Fontconfig matches by family name, so these strings have to agree with the names stored inside
// the two font files.
const char* familyOf(Typeface face) { return face == Typeface::Title ? "Bebas Neue" : "DejaVu Sans"; }

// A font map over our own files, made on first use.
class FontKit {
public:
    // If construction throws, for example because a font file is missing, the static stays
    // uninitialised and the next call tries again.
    static FontKit& get() {
        static FontKit kit;
        return kit;
    }
    PangoContext* text() const { return text_.context; }

private:
    struct Map {
        PangoFontMap* map = nullptr;
        PangoContext* context = nullptr;
        explicit Map(std::initializer_list<const char*> files) {
            FcConfig* config = FcConfigCreate();
            for (const char* file : files) {
                if (!std::filesystem::exists(file)) {
                    // The destructor does not run when a constructor throws, so the configuration
                    // is released by hand here.
                    FcConfigDestroy(config);
                    throw std::runtime_error(std::string("font file missing: ") + file);
                }
                FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file));
            }
            // The FreeType kind is requested explicitly because the cast on the next line needs a
            // fontconfig-based map, which the platform's default might not be.
            map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
            // The font map holds its own reference by now, so this only gives up ours.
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

    // Members are initialised in declaration order, so this has to stay above text_ for the empty
    // configuration to be current before the font map is built.
    bool ready_ = emptyCurrent();
    Map text_{titleFile, symbolFile};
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
    // An absolute size is in device units rather than points, counted in 1024ths: 48 becomes
    // 49152.
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), desc);
    pango_font_description_free(desc);
    if (letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        // Spacing is rounded to whole Pango units, so 1.5 becomes 1536. The list takes ownership
        // of the attribute, which is why only the list is released below.
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(std::lround(letterSpacing * PANGO_SCALE))));
        pango_layout_set_attributes(layout.get(), attrs);
        pango_attr_list_unref(attrs);
    }
    // The length is passed explicitly because a string_view need not end in a null byte.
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

// Each cairo contour becomes one Path. A new Path starts out closed, so a contour that ends
// without a close element is stored as closed too.
std::vector<Path> toPaths(const cairo_path_t* cp) {
    std::vector<Path> out;
    Path current;
    auto flush = [&] {
        // Contours of fewer than two vertices are dropped, such as the lone move cairo records
        // after closing a path.
        if (current.v.size() >= 2) out.push_back(std::move(current));
        current = Path{};
    };
    // Elements differ in length, header included: a move takes 2 entries, a curve 4 and a close 1.
    // Stepping by one would read points as headers.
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
            // Cairo's control points are absolute, and the first belongs to the previous vertex.
            // From (0, 0) with controls (1, 2) and (3, 2) to (4, 0), the old vertex gets out
            // tangent (1, 2) and the new one in tangent (-1, 2).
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
                    // The dropped vertex holds the tangent with which the last curve arrives, so
                    // it is handed to the first vertex. Otherwise the closing segment would lose
                    // its bend.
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
    // The canvas is never painted. It only carries a path, and fill extents ignore the surface's
    // size, so one pixel is enough.
    Canvas canvas(1, 1);
    double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    // Pango places the layout's top left corner at the current point, so starting at minus the
    // baseline puts the baseline on y = 0. Glyph tops then have negative y.
    cairo_move_to(canvas.cr, dx, -baseline);
    pango_cairo_layout_path(canvas.cr, layout);
    Outline o;
    double x1, y1, x2, y2;
    // This is the box of the filled shape, not the text's advance width, and it is all zeros when
    // there is no ink.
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

// The emoji set: each icon's SVG body by its code points, read once.
class EmojiSet {
public:
    static const EmojiSet& get() {
        static const EmojiSet set(GAME_EMOJI_SVG_DIR);
        return set;
    }

    std::string document(std::string_view emoji) const {
        auto cps = codePoints(emoji);
        std::string full, plain;
        // Two keys are built: one with every code point and one without the variation selector
        // U+FE0F. A heart written as U+2764 U+FE0F gives "2764-fe0f" and "2764", and the full key
        // is tried first.
        for (char32_t cp : cps) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%x", unsigned(cp));
            full += (full.empty() ? "" : "-") + std::string(hex);
            if (cp != 0xFE0F) plain += (plain.empty() ? "" : "-") + std::string(hex);
        }
        auto it = chars_.find(full);
        if (it == chars_.end()) it = chars_.find(plain);
        if (it == chars_.end()) throw std::runtime_error("the emoji set has no \"" + std::string(emoji) + "\"");
        std::string name = it->second;
        // An alias may lead to another alias. Up to nine steps are followed, and a tenth throws,
        // so aliases that point at each other cannot loop forever.
        for (int hops = 0; !icons_.contains(name); ++hops) {
            auto alias = aliases_.find(name);
            if (alias == aliases_.end() || hops > 8)
                throw std::runtime_error("the emoji set names no icon \"" + name + "\" for \"" + std::string(emoji) + "\"");
            name = alias->second;
        }
        const Icon& icon = icons_.at(name);
        char box[128];
        // A double takes at most 24 characters in this format, so four of them with three spaces
        // need 99 and fit the buffer.
        std::snprintf(box, sizeof box, "%.17g %.17g %.17g %.17g", icon.left, icon.top, icon.width, icon.height);
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"" +
               std::string(box) + "\">" + icon.body + "</svg>";
    }

private:
    struct Icon {
        std::string body;
        double left = 0, top = 0, width = 0, height = 0;
    };
    std::map<std::string, std::string> chars_, aliases_;
    std::map<std::string, Icon> icons_;

    static nlohmann::json read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("the emoji set is missing: " + path.string() + " (run scripts/install-deps.sh)");
        // With exceptions off, a syntax error yields a discarded value that is not an object, so
        // the next test catches both broken and wrongly shaped files.
        auto json = nlohmann::json::parse(in, nullptr, false);
        if (!json.is_object()) throw std::runtime_error("the emoji set's " + path.string() + " is not a JSON object");
        return json;
    }

    static double number(const nlohmann::json& j, const char* key, double fallback) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_number()) throw std::runtime_error(std::string("the emoji set's \"") + key + "\" is not a number");
        return it->get<double>();
    }

    explicit EmojiSet(const std::filesystem::path& dir) {
        auto chars = read(dir / "chars.json");
        for (auto& [key, value] : chars.items())
            if (value.is_string()) chars_.emplace(key, value.get<std::string>());
        auto icons = read(dir / "icons.json");
        // The file's own size is the default for each icon, and a missing height follows the
        // width: width 36 alone means 36 by 36.
        double width = number(icons, "width", 16), height = number(icons, "height", width);
        if (auto it = icons.find("icons"); it != icons.end() && it->is_object())
            for (auto& [key, value] : it->items()) {
                // Entries without a text body are skipped, so they only cause an error if an emoji
                // that needs them is asked for.
                if (!value.is_object() || !value.contains("body") || !value["body"].is_string()) continue;
                Icon icon{value["body"].get<std::string>(), number(value, "left", 0), number(value, "top", 0),
                          number(value, "width", width), number(value, "height", height)};
                icons_.emplace(key, std::move(icon));
            }
        if (auto it = icons.find("aliases"); it != icons.end() && it->is_object())
            for (auto& [key, value] : it->items()) {
                if (!value.is_object() || !value.contains("parent") || !value["parent"].is_string()) continue;
                // A flipped or turned alias would be drawn wrong as its parent: leave it out.
                if (value.size() != 1) continue;
                aliases_.emplace(key, value["parent"].get<std::string>());
            }
    }

    static std::vector<char32_t> codePoints(std::string_view s) {
        std::vector<char32_t> out;
        for (std::size_t i = 0; i < s.size();) {
            auto lead = static_cast<unsigned char>(s[i]);
            int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
            // The mask keeps the lead byte's payload bits. For E2 9D A4, extra is 2 and the mask
            // 0x0F, leaving 2; the two following bytes bring it to 0x9D and then 0x2764.
            char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
            // Rejects stray continuation bytes, impossible lead bytes and sequences cut off by the
            // end of the text, before the loop below reads ahead.
            if ((lead >= 0x80 && lead < 0xC0) || lead >= 0xF8 || i + extra >= s.size())
                throw std::runtime_error("the emoji \"" + std::string(s) + "\" is not UTF-8");
            for (int k = 1; k <= extra; ++k) {
                auto c = static_cast<unsigned char>(s[i + k]);
                if ((c & 0xC0) != 0x80) throw std::runtime_error("the emoji \"" + std::string(s) + "\" is not UTF-8");
                cp = (cp << 6) | (c & 0x3F);
            }
            out.push_back(cp);
            i += extra + 1;
        }
        return out;
    }
};

// The ink of a rendered picture: the smallest box holding every pixel that is not clear.
struct Box {
    int x0, y0, x1, y1;
};
Box inkBox(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // The box starts inside out, so the first inked pixel sets all four sides. With no ink x1
    // stays -1, which inkOf tests for. Both ends are inclusive.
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

// The artwork within its view box (as a browser clips it), scaled by k and moved by (dx, dy).
void drawArtwork(cairo_t* cr, const Svg& svg, double k, double dx, double dy) {
    // Translating before scaling keeps dx and dy in target pixels: with k = 4 and dx = -10, x = 5
    // lands on 10. The transform and clip stay on cr afterwards, so each drawing needs a fresh
    // context.
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, k, k);
    cairo_rectangle(cr, 0, 0, svg.width(), svg.height());
    cairo_clip(cr);
    svg.draw(cr);
}

// Where the emoji's ink lies, in its view box's units: found on a large drawing, once per emoji.
struct Ink {
    double x, y, w, h;
};
Ink inkOf(const std::string& emoji, const Svg& svg) {
    static std::map<std::string, Ink> cache;
    if (auto it = cache.find(emoji); it != cache.end()) return it->second;
    constexpr double measure = 512;
    double k = measure / std::max(svg.width(), svg.height());
    Canvas canvas(int(std::ceil(svg.width() * k)), int(std::ceil(svg.height() * k)));
    drawArtwork(canvas.cr, svg, k, 0, 0);
    Box b = inkBox(canvas.surface);
    if (b.x1 < 0) throw std::runtime_error("the emoji set draws nothing for \"" + emoji + "\"");
    // Pixels are turned back into view box units, with 1 added because the far edge is inclusive.
    // For a 36-unit box k is about 14.22, so ink from pixel 64 to 447 starts at 4.5 and is 27
    // wide.
    Ink ink{b.x0 / k, b.y0 / k, (b.x1 + 1 - b.x0) / k, (b.y1 + 1 - b.y0) / k};
    cache.emplace(emoji, ink);
    return ink;
}

}  // namespace

Outline outlineText(std::string_view text, Typeface face, double size, double letterSpacing) {
    auto layout = makeLayout(FontKit::get().text(), text, familyOf(face), size, letterSpacing);
    return outlineLayout(layout.get(), 0);
}

std::vector<Outline> outlineLetters(std::string_view text, Typeface face, double size, double letterSpacing) {
    // The whole line is laid out only to learn where each letter sits, kerning and spacing
    // included. Each letter is then shaped alone and shifted there, so it needs no letter spacing
    // of its own.
    auto line = makeLayout(FontKit::get().text(), text, familyOf(face), size, letterSpacing);
    std::vector<Outline> out;
    for (std::size_t i = 0; i < text.size();) {
        // The lead byte gives the length of the UTF-8 character, so a letter here is one code
        // point and a combining mark gets its own outline. If the text ends early, substr shortens
        // the last piece.
        std::size_t n = 1;
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        std::string_view ch = text.substr(i, n);
        if (ch != " ") {
            PangoRectangle pos;
            // Pango takes a byte index here, which is why i counts bytes and not letters.
            pango_layout_index_to_pos(line.get(), int(i), &pos);
            auto letter = makeLayout(FontKit::get().text(), ch, familyOf(face), size);
            out.push_back(outlineLayout(letter.get(), pos.x / double(PANGO_SCALE)));
        }
        i += n;
    }
    return out;
}

Outline centred(Outline o) {
    // The centre is read before anything moves, and paths and box shift by the same amount, so
    // they stay in step. Width and height do not change.
    Vec c = o.centre();
    for (auto& p : o.paths) p = p.mapped(1, 1, c * -1);
    o.x -= c.x;
    o.y -= c.y;
    return o;
}

std::string emojiSvg(std::string_view emoji) { return EmojiSet::get().document(emoji); }

Picture emojiPicture(std::string_view emoji, int side) {
    static std::map<std::pair<std::string, int>, Picture> cache;
    auto key = std::make_pair(std::string(emoji), side);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (side < 1) throw std::runtime_error("emoji \"" + key.first + "\" asked for at no size");

    try {
        Svg svg(emojiSvg(emoji));
        Ink ink = inkOf(key.first, svg);
        // The ink's longer side is exactly the side asked for: the picture is never drawn larger
        // than its pixels.
        double k = side / std::max(ink.w, ink.h);
        // For ink of 27 by 18 and a side of 108, k is 4 and the picture 108 by 72. The lower clamp
        // keeps very thin ink at least one pixel wide, and the upper one stops rounding from
        // exceeding the side.
        int w = std::clamp(int(std::lround(ink.w * k)), 1, side), h = std::clamp(int(std::lround(ink.h * k)), 1, side);
        auto bitmap = std::make_shared<platform::BitmapData>(w, h, true, 0);
        cairo_t* cr = cairo_create(bitmap->surface());
        try {
            // The shift brings the ink's top left corner to pixel (0, 0): ink starting at 4.5 with
            // k = 4 moves by -18.
            drawArtwork(cr, svg, k, -ink.x * k, -ink.y * k);
        } catch (...) {
            // The context is a raw pointer, so it has to be released here before the exception
            // travels on.
            cairo_destroy(cr);
            throw;
        }
        cairo_destroy(cr);
        bitmap->markDirty();
        Picture p{platform::encodePng(*bitmap), bitmap->width(), bitmap->height()};
        // Only a finished picture is stored, so a failed emoji is tried afresh on the next call.
        cache.emplace(key, p);
        return p;
    } catch (const SvgError& e) {
        throw std::runtime_error("emoji \"" + key.first + "\": " + e.what());
    }
}

}  // namespace contentgen::lottie
