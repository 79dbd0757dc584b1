#pragma once
#include "tesmo/strond/State.h"

// The support screen; it shows nothing yet.
class ScreenSupport : public State {
public:
    static constexpr const char* NAME = "ScreenSupport";
};
