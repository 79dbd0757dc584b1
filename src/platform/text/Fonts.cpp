/*
 * Keeps a list of registered font files and turns it into a private fontconfig configuration for
 * one shared Pango context. registerFont() changes the list, raises the generation and marks the
 * configuration stale; the next context() call rebuilds it and gives it to the existing font map.
 * The state is one function-local static without a lock.
 */
#include "platform/text/Fonts.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <filesystem>

#include "platform/text/HtmlText.h"

namespace platform {

namespace {

// Artificial italic and bold for families without those files, as desktop fontconfig setups
// do; without them a bold "Impact" would look regular.
constexpr const char* syntheticStyles = R"(
<match target="font">
  <test name="slant"><const>roman</const></test>
  <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
  <edit name="matrix" mode="assign">
    <times><name>matrix</name><matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix></times>
  </edit>
  <edit name="slant" mode="assign"><const>oblique</const></edit>
</match>
<match target="font">
  <test name="weight" compare="less_eq"><const>medium</const></test>
  <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
  <edit name="embolden" mode="assign"><bool>true</bool></edit>
  <edit name="weight" mode="assign"><const>bold</const></edit>
</match>
)";

struct Registration {
    std::string file;  // absolute
    std::string family;
};

struct State {
    std::vector<Registration> fonts;
    std::string folder;
    // generation lets callers notice stale layouts, while configStale drives our own rebuild; it
    // starts true so the first context gets a configuration even with no fonts registered.
    std::uint64_t generation = 0;
    bool configStale = true;
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;

    ~State() {
        if (context) g_object_unref(context);
        if (fontMap) {
            // The font map keeps its configuration past its own end unless handed back.
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), nullptr);
            g_object_unref(fontMap);
        }
    }

    // A fresh configuration holding only our files. Each file gets its family by a scan rule
    // keyed on its path, so a file's own family name never shows through.
    FcConfig* buildConfig() const {
        std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
        // Paths and families go into XML text, so a character such as & must be escaped or the
        // configuration would fail to parse.
        for (auto& r : fonts)
            xml += "<match target=\"scan\"><test name=\"file\"><string>" + escapeHtml(r.file) +
                   "</string></test><edit name=\"family\" mode=\"assign_replace\"><string>" +
                   escapeHtml(r.family) + "</string></edit></match>\n";
        // The slant matrix moves a point 10 units above the baseline 2 units to the right (0.2 *
        // 10).
        xml += syntheticStyles;
        xml += "</fontconfig>\n";
        FcConfig* config = FcConfigCreate();
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue);
        // Files are added after the rules are loaded, because scan rules act while a file is being
        // scanned.
        for (auto& r : fonts) FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(r.file.c_str()));
        return config;
    }

    // Creates the font map and context once, then swaps configurations in place, so the returned
    // pointer stays the same; the state owns it.
    PangoContext* ensureContext() {
        if (!fontMap) {
            // An empty process-wide configuration keeps fontconfig from loading the system's
            // setup and scanning its fonts (pango starts that on its first font map).
            FcConfig* empty = FcConfigCreate();
            FcConfigSetCurrent(empty);
            // Fontconfig keeps its own reference to the current configuration, so ours can go.
            FcConfigDestroy(empty);
            // Asks for the FreeType kind by name because the PANGO_FC_FONT_MAP casts need a
            // fontconfig-based map, which the platform's default may not be.
            fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
            context = pango_font_map_create_context(fontMap);
            Fonts::applyFixedLayout(context);
        }
        if (configStale) {
            FcConfig* config = buildConfig();
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
            FcConfigDestroy(config);
            configStale = false;
        }
        return context;
    }
};

State& state() {
    static State s;
    return s;
}

// Folds ASCII letters only, so the result does not depend on the locale; bytes of other UTF-8
// characters pass through unchanged.
std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

}  // namespace

bool Fonts::registerFont(const std::string& file, const std::string& family) {
    if (family.empty()) return false;
    auto& s = state();
    std::filesystem::path path(file);
    if (path.is_relative() && !s.folder.empty()) path = std::filesystem::path(s.folder) / path;
    std::error_code ec;
    // canonical() fails for a missing file and resolves links and dots, giving one spelling of the
    // path for the duplicate check and for the scan rule.
    path = std::filesystem::canonical(path, ec);
    if (ec) return false;
    std::string absolute = path.string();
    int count = 0;
    FcPattern* probe = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(absolute.c_str()), 0, nullptr, &count);
    if (!probe) return false;
    FcPatternDestroy(probe);
    // One family per file: registering a file again moves it.
    std::erase_if(s.fonts, [&](const Registration& r) { return r.file == absolute; });
    s.fonts.push_back({absolute, family});
    ++s.generation;
    s.configStale = true;
    return true;
}

bool Fonts::registerBundled(const std::string& appFontsFolder) {
    setFontFolder(appFontsFolder);
    bool ok = registerFont("BetecknaGS.ttf", std::string(defaultFamily));
    // registerFont() stands left of && so the remaining files are still registered after one has
    // failed.
    ok = registerFont("BetecknaGS-Bold.ttf", std::string(defaultFamily)) && ok;
    ok = registerFont("BebasNeue-Regular.otf", "Impact") && ok;
    if (std::filesystem::exists(std::filesystem::path(appFontsFolder) / "BetecknaGS-Italic.ttf"))
        registerFont("BetecknaGS-Italic.ttf", std::string(defaultFamily));
    return ok;
}

void Fonts::setFontFolder(std::string folder) { state().folder = std::move(folder); }
const std::string& Fonts::fontFolder() { return state().folder; }

std::vector<std::string> Fonts::families() {
    std::vector<std::string> names;
    for (auto& r : state().fonts)
        if (std::find(names.begin(), names.end(), r.family) == names.end()) names.push_back(r.family);
    return names;
}

// Returns the registered spelling: with "Impact" registered, "IMPACT" gives "Impact". The default
// comes back even if no file is registered under it.
std::string Fonts::resolveFamily(std::string_view family) {
    std::string wanted = lower(family);
    for (auto& r : state().fonts)
        if (lower(r.family) == wanted) return r.family;
    return std::string(defaultFamily);
}

PangoContext* Fonts::context() { return state().ensureContext(); }
std::uint64_t Fonts::generation() { return state().generation; }

void Fonts::applyFixedLayout(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // At 72 dpi a 12 point font has a size of 12 pixels; at 96 it would be 16.
    pango_cairo_context_set_resolution(context, 72);
    pango_context_set_round_glyph_positions(context, FALSE);
    // Set explicitly, since Pango would otherwise take the language from the locale.
    pango_context_set_language(context, pango_language_from_string("en"));
    pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
}

}  // namespace platform
