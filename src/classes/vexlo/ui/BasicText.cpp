#include "classes/vexlo/ui/BasicText.h"

#include "classes/FontFutura.h"
#include "classes/managers/Size.h"
#include "platform/core/Bitmap.h"
#include "platform/text/HtmlText.h"
#include "tesmo/bitmap/bitmapDispose.h"

namespace {
platform::TextFormat::Align alignOf(const std::string& align) {
    if (align == "left") return platform::TextFormat::Left;
    if (align == "right") return platform::TextFormat::Right;
    return platform::TextFormat::Center;
}
}  // namespace

BasicText::BasicText(std::string_view txt_str, const TextInfo& txt_info) { updateText(txt_str, txt_info); }

void BasicText::updateText(std::string_view txt_str, const TextInfo& txt_info) {
    double size = txt_info.size.value_or(18);
    bool multi = txt_info.multi.value_or(false);
    double width = txt_info.width.value_or(0);
    double maxWidth = txt_info.maxWidth.value_or(0);

    platform::TextFormat format;
    format.size = Size::sf(static_cast<int>(size));
    format.align = alignOf(txt_info.align.value_or("center"));
    format.font = txt_info.font.value_or(FontFutura::fontName);
    format.color = txt_info.color.value_or(0xFFFFFF) & 0xFFFFFFu;
    format.leading = 0;
    setDefaultTextFormat(format);

    setAutoSize(platform::TextFieldAutoSize::None);
    setMultiline(multi);
    setCondenseWhite(multi);
    setWordWrap(txt_info.wordWrap.value_or(false));
    setEmbedFonts(true);
    setHeightFitsText(true);
    setSelectable(false);
    setMouseEnabled(false);

    if (txt_info.plain.value_or(false)) setText(txt_str);
    else setHtmlText(txt_str);

    if (multi) setAutoSize(platform::TextFieldAutoSize::Left);
    if (width > 0) setWidth(width);
    else if (!multi) setAutoSize(platform::TextFieldAutoSize::Left);

    if (maxWidth > 0) {
        // A shorter text after a longer one grows back.
        double s = textWidth() > maxWidth ? maxWidth / textWidth() : 1;
        setScaleX(s);
        setScaleY(s);
    }
    // The field is as tall as its text, in its own space, so fields stack by their text.
    setHeight(textHeight() * scaleY());
}

std::shared_ptr<platform::Bitmap> BasicText::bitmap() {
    int margin = Size::sf(8);
    int w = static_cast<int>(textWidth() + margin), h = static_cast<int>(textHeight() + margin);
    // Owners enlarge their labels (a long button grows to most of the screen's width): drawn at
    // twice the pixels and shown at half scale, a label stays sharp where it is shown.
    auto pixels = std::make_shared<platform::BitmapData>(w * kPixelDensity, h * kPixelDensity, true, 0);
    pixels->draw(*this, platform::Matrix::scaling(kPixelDensity, kPixelDensity));
    auto picture = platform::make<platform::Bitmap>(pixels, platform::PixelSnapping::Auto, true);
    picture->setScaleX(1.0 / kPixelDensity);
    picture->setScaleY(1.0 / kPixelDensity);
    disposeOnRemoval(*picture);
    return picture;
}

std::string BasicText::escape(std::string_view outside_text) { return platform::escapeHtml(outside_text); }
