#pragma once
#include "tesmo/strond/State.h"

// The pack screen, the first screen; it shows nothing yet.
class ScreenPack : public State {
public:
    static constexpr const char* NAME = "ScreenPack";
};
