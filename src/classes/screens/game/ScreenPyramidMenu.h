#pragma once
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"
#include "tesmo/strond/State.h"

namespace platform {
class Event;
class Sprite;
}  // namespace platform

class Pyramid;

// The final round's page of the game menu: its title and the pyramid. Once every level of the
// four rounds has been played the whole pyramid is one button, sending (5, 0) on signal, or
// going straight to the end-of-pack screen when every layer is won; before that it shows greyed
// and takes no taps. A page of the menu's carousel, never a screen.
class ScreenPyramidMenu : public State {
public:
    void create(int the_round, const platform::Rectangle& the_rect);

    platform::Signal<int, int> signal;

    const std::shared_ptr<Pyramid>& pyramid() const { return pyramid_; }
    // The pyramid's holder, which takes the taps when it is open.
    const std::shared_ptr<platform::Sprite>& button() const { return button_; }
    bool open() const { return open_; }

protected:
    void onDispose() override;

private:
    void onPress(platform::Event& e);
    void onRelease(platform::Event& e);
    void onTap(platform::Event& e);

    std::shared_ptr<Pyramid> pyramid_;
    std::shared_ptr<platform::Sprite> button_;
    bool open_ = false;
};
