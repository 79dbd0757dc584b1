#pragma once
#include "tesmo/strond/State.h"

// The puzzle screen; it shows nothing yet.
class ScreenGame : public State {
public:
    static constexpr const char* NAME = "ScreenGame";
};
