#pragma once
#include "tesmo/strond/State.h"

// The match result screen; it shows nothing yet.
class ScreenMultiEnd : public State {
public:
    static constexpr const char* NAME = "ScreenMultiEnd";
};
