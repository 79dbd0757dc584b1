#pragma once

#include "classes/vexlo/ui/buttons/ButtonBase.h"

// The close button of the how-to-play slides, in the top-left corner.
class CloseButton : public ButtonBase {
public:
    static constexpr double BTN_SCALE = 1.6;

    CloseButton();
};
