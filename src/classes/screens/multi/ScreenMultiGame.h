#pragma once
#include "tesmo/strond/State.h"

// The match screen; it shows nothing yet.
class ScreenMultiGame : public State {
public:
    static constexpr const char* NAME = "ScreenMultiGame";
};
