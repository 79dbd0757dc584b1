/*
 * Positions a nav button by half its enlarged size and draws the transparent rectangle that
 * enlarges it.
 */
#include "classes/vexlo/ui/buttons/nav/placeNavButton.h"

#include "classes/managers/Size.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "platform/core/Graphics.h"

void placeNavButton(ButtonBase& button, double btn_scale, NavCorner corner) {
    // Read before drawing, since the rectangle adds to the size. With w 100 and scale 1.6, x is 80
    // and the area's left edge lands on 0.
    double w = button.width(), h = button.height();
    double half = btn_scale / 2;
    if (corner == NavCorner::TopRight) {
        // Vertical position from the width as well.
        button.setX(Size::stageWidth() - half * w);
        button.setY(half * w);
    } else {
        button.setX(half * w);
        button.setY(half * h);
    }
    auto& g = button.graphics();
    g.beginFill(0x000000, 0);
    g.drawRect(-half * w, -half * h, btn_scale * w, btn_scale * h);
    g.endFill();
}
