/*
 * Draws the pill with its amount and sets its right edge against the left edge of the settings
 * button. The constructor draws first, since the placing needs the picture's bounds; createDisplay
 * later swaps the picture but leaves the position and the target height as they were. The position
 * is worked out in the button's parent space, so the display belongs in that same space.
 */
#include "classes/vexlo/ui/CurrencyDisplay.h"

#include <string>

#include "classes/Embed.h"
#include "classes/ImpactFont.h"
#include "classes/managers/CurrencyManager.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "classes/vexlo/ui/buttons/nav/SettingsButton.h"
#include "platform/core/Event.h"
#include "tesmo/ui/fitArea.h"
#include "tesmo/utils/wholeHalf.h"

CurrencyDisplay::CurrencyDisplay(const SettingsButton& settings_btn) : heightTarget_(settings_btn.heightWithoutAlpha()) {
    createDisplay();
    platform::Rectangle button = settings_btn.getBounds(&settings_btn);
    double buttonLeft = settings_btn.x() + button.x * settings_btn.scaleX();
    platform::Rectangle pill = picture_->getBounds(this);
    // With the button's edge at 870 and the pill reaching 60 right of its origin, x becomes 810.
    setX(buttonLeft - pill.right());
    setY(settings_btn.y());
    addEventListener(platform::events::REMOVED_FROM_STAGE, this, &CurrencyDisplay::onRemovedFromStage);
}

void CurrencyDisplay::createDisplay() {
    if (picture_) removeChild(picture_);
    auto pill = Embed::getAssetAsSprite("btn_store_norm", Embed::CENTER);
    const double pillW = pill->width(), pillH = pill->height();
    picture_ = platform::make<platform::Sprite>();
    picture_->addChild(pill);

    amount_ = platform::make<CurrencyText>(std::to_string(CurrencyManager::currency()),
                                           TextInfo{.size = 20, .font = ImpactFont::fontName}, "coin");
    fitArea(*amount_, {0, 0, 0.45 * pillW, 0.8 * pillH});
    picture_->addChild(amount_);
    platform::Rectangle shown = amount_->getBounds(picture_.get());
    // Measured after fitting: taking off shown.x and shown.y puts the amount's visible left edge
    // at -sf(5) and its middle near 0, whatever offset fitArea left.
    amount_->setX(amount_->x() - Size::sf(5) - shown.x);
    amount_->setY(amount_->y() + wholeHalf(-shown.height) - shown.y);

    // Scaled last, so the pill and the amount, laid out at the pill's unscaled size, change
    // together.
    if (pillH > 0) {
        double s = heightTarget_ / pillH;
        picture_->setScaleX(s);
        picture_->setScaleY(s);
    }
    addChild(picture_);
}

void CurrencyDisplay::reduce_currency(int) { createDisplay(); }

void CurrencyDisplay::onRemovedFromStage(platform::Event&) {
    removeEventListener(platform::events::REMOVED_FROM_STAGE, this, &CurrencyDisplay::onRemovedFromStage);
    removeChildren();
    picture_.reset();
    amount_.reset();
}
