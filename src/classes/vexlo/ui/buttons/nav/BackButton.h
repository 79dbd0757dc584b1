#pragma once

#include "classes/vexlo/ui/buttons/ButtonBase.h"

// The back button, in the top-left corner.
class BackButton : public ButtonBase {
public:
    static constexpr double BTN_SCALE = 1.6;

    BackButton();
};
