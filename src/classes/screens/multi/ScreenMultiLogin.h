#pragma once
#include "tesmo/strond/State.h"

// The multiplayer login screen; it shows nothing yet.
class ScreenMultiLogin : public State {
public:
    static constexpr const char* NAME = "ScreenMultiLogin";
};
