#pragma once
#include "tesmo/strond/State.h"

// The end-of-pack screen; it shows nothing yet.
class ScreenGameEnd : public State {
public:
    static constexpr const char* NAME = "ScreenGameEnd";
};
