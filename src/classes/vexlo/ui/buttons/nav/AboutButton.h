#pragma once

#include "classes/vexlo/ui/buttons/ButtonBase.h"

// The about button of the settings screen, in the top-right corner.
class AboutButton : public ButtonBase {
public:
    static constexpr double BTN_SCALE = 1.6;

    AboutButton();
};
