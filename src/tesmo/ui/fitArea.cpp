/*
 * Takes the smaller of the two axis ratios so that the whole object fits, then reads the scaled
 * size back to centre it.
 */
#include "tesmo/ui/fitArea.h"

#include <algorithm>

#include "platform/core/DisplayObject.h"
#include "tesmo/utils/wholeHalf.h"

void fitArea(platform::DisplayObject& the_img, const platform::Rectangle& the_space) {
    double w = the_img.width(), h = the_img.height();
    // A zero size would give an infinite scale.
    if (!(w > 0) || !(h > 0)) return;
    // A 200 x 100 object in a 100 x 100 space gets 0.5 and lands at (0, 25).
    double s = std::min(the_space.width / w, the_space.height / h);
    the_img.setScaleX(s);
    the_img.setScaleY(s);
    the_img.setX(wholeHalf(the_space.width - the_img.width()));
    the_img.setY(wholeHalf(the_space.height - the_img.height()));
}
