#pragma once
#include <functional>

#include "platform/core/Signal.h"

// The full-screen advert of the app's first run: while it is due (the saved showOguryEula) and
// adverts are active, the screen waits for its end before it builds; otherwise it builds at
// once. The wait ends with its owner.
class FirstRunAdvert {
public:
    void wait(std::function<void()> build);
    bool waiting() const { return end_.connected(); }

private:
    platform::ScopedConnection end_;
};
