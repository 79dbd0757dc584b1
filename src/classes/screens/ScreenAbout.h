#pragma once
#include "tesmo/strond/State.h"

// The about screen; it shows nothing yet.
class ScreenAbout : public State {
public:
    static constexpr const char* NAME = "ScreenAbout";
};
