#include "tesmo/display/realreference.h"

#include "platform/core/DisplayObject.h"
#include "tesmo/utils/wholeHalf.h"

std::optional<platform::Point> realreference(const platform::DisplayObject& theMC, std::string_view ref_point) {
    platform::Rectangle b = theMC.getBounds(&theMC);
    double left = theMC.x() + b.x, top = theMC.y() + b.y;
    double centre = left + wholeHalf(b.width), middle = top + wholeHalf(b.height);
    double right = left + b.width, bottom = top + b.height;
    if (ref_point == "TL") return platform::Point{left, top};
    if (ref_point == "TC") return platform::Point{centre, top};
    if (ref_point == "TR") return platform::Point{right, top};
    if (ref_point == "BL") return platform::Point{left, bottom};
    if (ref_point == "BC") return platform::Point{centre, bottom};
    if (ref_point == "BR") return platform::Point{right, bottom};
    if (ref_point == "C") return platform::Point{centre, middle};
    return std::nullopt;
}
