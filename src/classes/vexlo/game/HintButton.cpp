/*
 * Builds a button with its caption and price on either side of the origin, and compares the
 * player's balance with the hint price for its pyramid flag. The constructor ends with that check,
 * so a button the player cannot afford starts out dimmed.
 */
#include "classes/vexlo/game/HintButton.h"

#include <string>

#include "classes/Embed.h"
#include "classes/managers/CurrencyManager.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/CurrencyText.h"

namespace {
constexpr double DIMMED = 0.5;

TextInfo size20() {
    TextInfo info;
    info.size = 20;
    return info;
}
}  // namespace

HintButton::HintButton(const platform::Rectangle& rect, bool pyramid) : pyramid(pyramid) {
    setMouseChildren(false);
    setButtonMode(true);
    addChild(Embed::getAssetAsSprite9Grid("btn_hint_norm",
                                          {-rect.width / 2, -rect.height / 2, rect.width, rect.height}));
    label_ = platform::make<BasicText>(Lang::text("hint_btn"), size20());
    // The caption's right edge meets the centre line, where the price begins at x 0.
    label_->setX(-label_->width());
    label_->setY(-label_->height() / 2 + Size::sf(2));
    addChild(label_);
    price_ = platform::make<CurrencyText>(std::to_string(CurrencyManager::hint_price(pyramid)), size20(), "coin");
    price_->setX(0);
    price_->setY(-price_->height() / 2 + Size::sf(2));
    addChild(price_);
    hint_clicked();
}

void HintButton::hint_clicked() {
    // A balance equal to the price is enough: at a price of 50, 49 dims the button and 50 does
    // not.
    if (CurrencyManager::currency() < CurrencyManager::hint_price(pyramid)) setAlpha(DIMMED);
}
