/*
 * Builds the settings button from its two frames and places it top right.
 */
#include "classes/vexlo/ui/buttons/nav/SettingsButton.h"

#include "classes/vexlo/ui/buttons/nav/placeNavButton.h"

SettingsButton::SettingsButton() : ButtonBase("btn_settings_norm", std::nullopt, "btn_settings_down") {
    placeNavButton(*this, BTN_SCALE, NavCorner::TopRight);
}

// height() counts the touch area, so dividing undoes the enlargement: 160 / 1.6 gives 100.
int SettingsButton::heightWithoutAlpha() const { return static_cast<int>(height() / BTN_SCALE); }
