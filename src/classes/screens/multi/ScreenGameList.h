#pragma once
#include "tesmo/strond/State.h"

// The game list screen; it shows nothing yet.
class ScreenGameList : public State {
public:
    static constexpr const char* NAME = "ScreenGameList";
};
