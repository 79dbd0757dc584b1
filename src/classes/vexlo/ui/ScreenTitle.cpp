/*
 * Hands its options to BasicText, then places the field once from the stage width.
 */
#include "classes/vexlo/ui/ScreenTitle.h"

#include "classes/ImpactFont.h"
#include "classes/managers/Size.h"

ScreenTitle::ScreenTitle(std::string_view title_str)
    : BasicText(title_str, {.size = 30, .font = ImpactFont::fontName, .bold = true}) {
    setX(0.2 * Size::stageWidth());
    setY(Size::sf(18));
}
