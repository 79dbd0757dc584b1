#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "classes/vexlo/ui/BasicText.h"
#include "platform/core/DisplayObject.h"

// An amount beside a coin icon ("coin") or a pound icon (anything else: prize money), its
// digits grouped in thousands with ",".
class CurrencyText : public platform::Sprite {
public:
    CurrencyText(std::string_view txt_str, const TextInfo& txt_info, std::string_view icon);

    // A new amount beside the same icon, which keeps its size.
    void updateText(std::string_view txt_str, const TextInfo& txt_info);

    // The amount as shown: a whole number, thousands grouped (25000 -> "25,000"); a text that
    // is not a number shows as it stands.
    static std::string formatAmount(std::string_view txt_str);

    const std::shared_ptr<platform::Sprite>& icon() const { return icon_; }
    const std::shared_ptr<BasicText>& field() const { return text_; }

private:
    std::shared_ptr<platform::Sprite> icon_;
    std::shared_ptr<BasicText> text_;
};
