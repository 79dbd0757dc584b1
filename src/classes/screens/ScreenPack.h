#pragma once
#include "classes/managers/adverts/FirstRunAdvert.h"
#include "tesmo/strond/State.h"

// The pack screen, the first screen; it shows nothing yet beyond waiting for the first run's
// advert.
class ScreenPack : public State {
public:
    static constexpr const char* NAME = "ScreenPack";

    bool built() const { return built_; }

protected:
    void createScreen() override {
        firstRun_.wait([this] { built_ = true; });
    }

private:
    FirstRunAdvert firstRun_;
    bool built_ = false;
};
