/*
 * Builds the labelled pass button, giving one frame for both states, and places it top left at
 * scale 1.
 */
#include "classes/vexlo/ui/buttons/nav/PassButton.h"

#include "classes/ImpactFont.h"
#include "classes/managers/Lang.h"
#include "classes/vexlo/ui/buttons/nav/placeNavButton.h"

PassButton::PassButton()
    : ButtonBase("btn_pass", TextInfo{.size = 22, .font = ImpactFont::fontName, .txt = Lang::text("pass")}, "btn_pass") {
    placeNavButton(*this, BTN_SCALE, NavCorner::TopLeft);
}
