#pragma once
#include <string_view>

#include "classes/vexlo/ui/BasicText.h"

// The heading of the about, support and settings screens: 30 units of "Impact" at
// x = 0.2 x stage width, y = sf(18).
class ScreenTitle : public BasicText {
public:
    explicit ScreenTitle(std::string_view title_str);
};
