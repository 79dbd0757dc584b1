#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/DisplayObject.h"
#include "platform/tween/Tween.h"

// Work a play screen starts that must end with it: a tween kept in the screen's list, so its
// release kills it, and callbacks that run only while the screen lives and is not released.
namespace screenwork {

template <class Screen>
std::function<void()> step(std::weak_ptr<Screen> screen, void (Screen::*s)()) {
    return [screen, s] {
        if (auto me = screen.lock(); me && !me->released()) (me.get()->*s)();
    };
}

template <class Screen>
platform::TweenHandle slide(std::weak_ptr<Screen> screen, std::vector<platform::TweenHandle>& tweens,
                            const std::shared_ptr<platform::DisplayObject>& target, double seconds,
                            std::vector<platform::TweenValue> values, platform::TweenOptions options) {
    if (options.onComplete) {
        options.onComplete = [screen, fn = std::move(options.onComplete)] {
            if (auto me = screen.lock(); me && !me->released()) fn();
        };
    }
    auto handle = platform::Tween::to(target, seconds, std::move(values), std::move(options));
    std::erase_if(tweens, [](const platform::TweenHandle& t) { return !t->active(); });
    tweens.push_back(handle);
    return handle;
}

}  // namespace screenwork
