/*
 * Builds the back button from its normal and pressed frames, then places it top left.
 */
#include "classes/vexlo/ui/buttons/nav/BackButton.h"

#include "classes/vexlo/ui/buttons/nav/placeNavButton.h"

BackButton::BackButton() : ButtonBase("btn_back_norm", std::nullopt, "btn_back_down") {
    placeNavButton(*this, BTN_SCALE, NavCorner::TopLeft);
}
