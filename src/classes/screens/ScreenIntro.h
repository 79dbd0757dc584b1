#pragma once
#include "tesmo/strond/State.h"

// The home screen; it shows nothing yet.
class ScreenIntro : public State {
public:
    static constexpr const char* NAME = "ScreenIntro";
};
