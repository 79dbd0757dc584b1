/*
 * Builds the close button from its normal and pressed frames, then places it top left.
 */
#include "classes/vexlo/ui/buttons/nav/CloseButton.h"

#include "classes/vexlo/ui/buttons/nav/placeNavButton.h"

CloseButton::CloseButton() : ButtonBase("btn_close_norm", std::nullopt, "btn_close_down") {
    placeNavButton(*this, BTN_SCALE, NavCorner::TopLeft);
}
