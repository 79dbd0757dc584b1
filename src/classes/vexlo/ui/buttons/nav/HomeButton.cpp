/*
 * Builds the home button from its normal and pressed frames, then places it top left.
 */
#include "classes/vexlo/ui/buttons/nav/HomeButton.h"

#include "classes/vexlo/ui/buttons/nav/placeNavButton.h"

HomeButton::HomeButton() : ButtonBase("btn_home_norm", std::nullopt, "btn_home_down") {
    placeNavButton(*this, BTN_SCALE, NavCorner::TopLeft);
}
