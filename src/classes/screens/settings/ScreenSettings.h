#pragma once
#include "tesmo/strond/State.h"

// The settings screen; it shows nothing yet.
class ScreenSettings : public State {
public:
    static constexpr const char* NAME = "ScreenSettings";
};
