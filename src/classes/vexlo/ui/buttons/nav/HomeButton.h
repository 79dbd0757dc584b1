#pragma once

#include "classes/vexlo/ui/buttons/ButtonBase.h"

// The home button, in the top-left corner.
class HomeButton : public ButtonBase {
public:
    static constexpr double BTN_SCALE = 1.6;

    HomeButton();
};
