#pragma once
#include <memory>

#include "platform/core/DisplayObject.h"

class CurrencyText;
class SettingsButton;

// The balance pill beside a screen's settings button: the coin balance at the moment it was
// drawn. It does not follow the balance: its screen draws it again when the balance may have
// changed. It listens to nothing but its own removal, when it lets its drawing go.
class CurrencyDisplay : public platform::Sprite {
public:
    // Draws at once, as tall as the settings icon and immediately left of the button, at its height.
    explicit CurrencyDisplay(const SettingsButton& settings_btn);

    // Draws the pill again with the current balance, in place of the last drawing.
    void createDisplay();
    // The same; the amount is not used.
    void reduce_currency(int amount);

    // The latest drawing: the pill picture with its amount, and the amount.
    const std::shared_ptr<platform::Sprite>& picture() const { return picture_; }
    const std::shared_ptr<CurrencyText>& amount() const { return amount_; }

private:
    void onRemovedFromStage(platform::Event&);

    int heightTarget_;
    std::shared_ptr<platform::Sprite> picture_;
    std::shared_ptr<CurrencyText> amount_;
};
