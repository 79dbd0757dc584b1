#pragma once
#include "platform/core/Geometry.h"

namespace platform {
class DisplayObject;
}

// Scales the object uniformly to fit the_space's width and height and centres it in a box of
// that size whose corner is the origin (the_space's position is not used); offsets are whole
// pixels rounded down. Callers pass objects at scale 1. An object without size is left alone.
void fitArea(platform::DisplayObject& the_img, const platform::Rectangle& the_space);
