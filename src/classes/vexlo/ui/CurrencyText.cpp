/*
 * Lays out an icon sized from the text height, with the amount to its right. updateText changes
 * the text alone, so the icon keeps its size and place even if new options change the text height.
 */
#include "classes/vexlo/ui/CurrencyText.h"

#include <cmath>

#include "classes/Embed.h"
#include "classes/managers/Size.h"
#include "platform/io/Numbers.h"

namespace {
TextInfo asPlain(TextInfo info) {
    info.plain = true;
    return info;
}
}  // namespace

CurrencyText::CurrencyText(std::string_view txt_str, const TextInfo& txt_info, std::string_view icon) {
    text_ = platform::make<BasicText>(formatAmount(txt_str), asPlain(txt_info));
    icon_ = Embed::getAssetAsSprite(icon == "coin" ? "icon_currency" : "icon_currency_pound", Embed::TOP_L);
    double textHeight = text_->textHeight() * text_->scaleY();
    double iconHeight = icon_->height();
    if (iconHeight > 0) {
        double s = 0.7 * textHeight / iconHeight;
        icon_->setScaleX(s);
        icon_->setScaleY(s);
    }
    icon_->setY(0.22 * textHeight);
    // The icon must be scaled by now, since its width sets where the text starts.
    text_->setX(icon_->width() + Size::sf(1));
    addChild(icon_);
    addChild(text_);
}

void CurrencyText::updateText(std::string_view txt_str, const TextInfo& txt_info) {
    text_->updateText(formatAmount(txt_str), asPlain(txt_info));
}

std::string CurrencyText::formatAmount(std::string_view txt_str) {
    auto value = platform::readNumber(txt_str);
    // The negated test also turns away NaN, and 9e18 stays within the 64-bit range of llround.
    // "12345.6" becomes "12,346".
    if (!value || !(std::fabs(*value) < 9e18)) return std::string(txt_str);
    return platform::formatThousands(std::llround(*value));
}
