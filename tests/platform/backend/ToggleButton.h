#pragma once
#include <memory>

#include "platform/core/Graphics.h"
#include "platform/core/Stage.h"

// A square that swaps between two colours on each click: the smallest thing a script can tap
// and see the result of in pixels.
class ToggleButton : public platform::Sprite {
public:
    static constexpr unsigned kOff = 0x2060c0;
    static constexpr unsigned kOn = 0xe04020;

    static std::shared_ptr<ToggleButton> make(double x, double y, double size) {
        auto b = std::make_shared<ToggleButton>(size);
        b->setX(x);
        b->setY(y);
        b->addEventListener(platform::events::CLICK, b.get(), &ToggleButton::onClick);
        b->paint();
        return b;
    }
    explicit ToggleButton(double size) : size_(size) {}
    bool on() const { return on_; }

private:
    void onClick(platform::Event&) {
        on_ = !on_;
        paint();
    }
    void paint() {
        graphics().clear();
        graphics().beginFill(on_ ? kOn : kOff);
        graphics().drawRect(0, 0, size_, size_);
        graphics().endFill();
    }
    double size_;
    bool on_ = false;
};
