#pragma once
#include "tesmo/strond/State.h"

// The final pyramid round; it shows nothing yet.
class ScreenGamePyramid : public State {
public:
    static constexpr const char* NAME = "ScreenGamePyramid";
};
