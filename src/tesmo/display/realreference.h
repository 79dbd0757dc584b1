#pragma once
#include <optional>
#include <string_view>

#include "platform/core/Geometry.h"

namespace platform {
class DisplayObject;
}

// A corner or the centre of an object's bounds (in its own space, its own scale and rotation
// not applied) moved to its position, so in its parent's space for an unscaled object. Codes
// "TL", "TC", "TR", "BL", "BC", "BR" and "C"; any other code gives nothing. Halves are whole
// pixels rounded down.
std::optional<platform::Point> realreference(const platform::DisplayObject& theMC, std::string_view ref_point = "TL");
