#pragma once
#include <memory>
#include <vector>

#include "platform/core/Signal.h"
#include "tesmo/strond/State.h"

namespace platform {
class Event;
class MouseEvent;
class Sprite;
}  // namespace platform

class CloseButton;

// The how-to-play slides: six pictures over a dim backdrop, paged by taps (the left fifth of
// the stage goes back). Closing, by the close button or by paging past the last slide,
// dispatches signal, clears the saved show_instructions and removes the slides from their
// owner. Removed by their owner instead, they neither signal nor clear the flag.
class InstructionDisplay : public State {
public:
    static constexpr int SLIDES = 6;

    platform::Signal<> signal;

    int current_slide() const { return current_; }
    const std::vector<std::shared_ptr<platform::Sprite>>& slides() const { return slides_; }
    const std::shared_ptr<CloseButton>& close_button() const { return close_; }

protected:
    void createScreen() override;
    void onDispose() override;

private:
    void onTap(platform::MouseEvent& e);
    void onClose(platform::Event& e);
    void close();

    std::vector<std::shared_ptr<platform::Sprite>> slides_;
    std::shared_ptr<CloseButton> close_;
    int current_ = 0;
    bool closed_ = false;
};
