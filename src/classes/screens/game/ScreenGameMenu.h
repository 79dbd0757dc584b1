#pragma once
#include "tesmo/strond/State.h"

// A pack's game menu; it shows nothing yet.
class ScreenGameMenu : public State {
public:
    static constexpr const char* NAME = "ScreenGameMenu";
    // Set by the puzzle screen's Done: the menu opens with its glide to the next round's page.
    static inline bool autoSwipe = false;
};
