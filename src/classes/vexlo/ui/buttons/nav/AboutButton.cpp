/*
 * Builds the about button from its normal and pressed frames, then places it top right.
 */
#include "classes/vexlo/ui/buttons/nav/AboutButton.h"

#include "classes/vexlo/ui/buttons/nav/placeNavButton.h"

AboutButton::AboutButton() : ButtonBase("btn_about_norm", std::nullopt, "btn_about_down") {
    placeNavButton(*this, BTN_SCALE, NavCorner::TopRight);
}
