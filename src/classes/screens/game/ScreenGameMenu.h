#pragma once
#include "tesmo/strond/State.h"

// A pack's game menu; it shows nothing yet.
class ScreenGameMenu : public State {
public:
    static constexpr const char* NAME = "ScreenGameMenu";
};
