#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DisplayObject.h"
#include "platform/text/TextFormat.h"

typedef struct _PangoLayout PangoLayout;

namespace platform {

enum class TextFieldAutoSize { None, Left, Center, Right };

// The phone runtime's text field: a box (100 x 100 unless sized) holding plain or HTML-subset
// text, drawn with pango in the bundled fonts inside a 2-pixel gutter, clipped to the box.
// An auto-sized box follows its text (with wordWrap, only its height does). Takes no pointer
// input unless mouseEnabled is set.
class TextField : public DisplayObject {
public:
    static constexpr double gutter = 2;

    TextField();
    ~TextField() override;
    TextField(const TextField&) = delete;
    TextField& operator=(const TextField&) = delete;

    // Plain text, shown as is. Reading gives the shown text for HTML too (breaks as '\n').
    const std::string& text() const { return shownText_; }
    void setText(std::string_view plain);
    // The HTML subset of HtmlText.h. Outside text goes through escapeHtml() first.
    std::string htmlText() const;
    void setHtmlText(std::string_view html);

    // The format text set afterwards gets; setting it leaves the current text as it is.
    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& format) { defaultFormat_ = format; }
    // The current text's format; setting it restyles the current text.
    const TextFormat& textFormat() const { return format_; }
    void setTextFormat(const TextFormat& format);

    // Off (the default), HTML line breaks (<br>, <p>) are ignored.
    bool multiline() const { return multiline_; }
    void setMultiline(bool v);
    // Breaks lines at the box's width.
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    // HTML white space runs show as one space.
    bool condenseWhite() const { return condenseWhite_; }
    void setCondenseWhite(bool v);
    // Left keeps x, Center the box's centre, Right its right edge.
    TextFieldAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextFieldAutoSize v);
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }
    // On, an auto-sized box is as tall as its text (the gutters above and below not counted),
    // so fields stack by their text's height; the text still draws whole, its descenders
    // reaching into the gutter below the box. Off by default, as on the phone.
    bool heightFitsText() const { return heightFitsText_; }
    void setHeightFitsText(bool v);

    // The laid-out text's size, gutter not included.
    double textWidth() const { return textWidth_; }
    double textHeight() const { return textHeight_; }
    int numLines() const { return numLines_; }

    // Resize the box (shown size over scale); an auto-sized box keeps following its text.
    void setWidth(double w) override;
    void setHeight(double h) override;
    bool isInteractive() const override { return true; }
    Rectangle contentBounds() const override { return {0, 0, boxWidth_, boxHeight_}; }
    Rectangle paintBounds() const override { return drawArea(); }
    bool hitContent(Point local) const override { return contentBounds().contains(local.x, local.y); }
    void drawContent(RenderContext& ctx) override;
    std::uint64_t drawRevision() const override;
    bool drawSettled() const override { return !unsettled_; }

private:
    struct Picture;

    void relayout();
    bool applyMarkup(const std::string& markup);
    void applyAutoSize();
    // Where the text may draw, in the box's space: the box, and the gutter below the text when
    // the height fits the text.
    Rectangle drawArea() const;
    void findThinUnderlines();
    void drawLayout(cairo_t* cr) const;
    bool drawPicture(cairo_t* cr, double alpha);

    std::string source_;  // as set: plain text or HTML
    bool html_ = false;
    std::string shownText_;
    TextFormat defaultFormat_;
    TextFormat format_;
    bool multiline_ = false;
    bool wordWrap_ = false;
    bool condenseWhite_ = false;
    bool selectable_ = true;
    bool embedFonts_ = false;
    bool heightFitsText_ = false;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
    double boxWidth_ = 100;
    double boxHeight_ = 100;

    PangoLayout* layout_ = nullptr;
    std::uint64_t fontsGeneration_ = 0;
    double textWidth_ = 0;
    double textHeight_ = 0;
    int numLines_ = 1;
    Rectangle textRect_;  // where the layout draws, ink included, in the box's space
    double layoutX_ = gutter;
    // Underlines of fonts whose own underline is too thin to see (BetecknaGS), in layout space.
    struct Underline {
        Rectangle rect;
        Rgba color;
    };
    std::vector<Underline> underlines_;
    std::unique_ptr<Picture> picture_;
    double seenFracX_ = -1, seenFracY_ = -1;  // where the last drawing fell within a pixel
    bool unsettled_ = false;                  // last shown on whole pixels while moving
};

}  // namespace platform
