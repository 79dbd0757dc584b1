#pragma once

#include "classes/vexlo/ui/buttons/ButtonBase.h"

// The final round's pass button, labelled with the text of "pass", in the top-left corner; its
// touch area is the size of its image, and a press shows no change.
class PassButton : public ButtonBase {
public:
    static constexpr double BTN_SCALE = 1;

    PassButton();
};
