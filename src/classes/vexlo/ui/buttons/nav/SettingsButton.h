#pragma once

#include "classes/vexlo/ui/buttons/ButtonBase.h"

// The settings button, in the top-right corner.
class SettingsButton : public ButtonBase {
public:
    static constexpr double BTN_SCALE = 1.6;

    SettingsButton();

    // The icon's height without the touch area, in whole pixels.
    int heightWithoutAlpha() const;
};
