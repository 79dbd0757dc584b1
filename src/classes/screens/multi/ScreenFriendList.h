#pragma once
#include "tesmo/strond/State.h"

// The friend list screen; it shows nothing yet.
class ScreenFriendList : public State {
public:
    static constexpr const char* NAME = "ScreenFriendList";
};
