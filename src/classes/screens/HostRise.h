#pragma once
#include <functional>
#include <memory>

#include "platform/tween/Tween.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class MovieClip;
}  // namespace platform

class SWFUpdate;

// The host rising from below the banner line on the home and about screens: the host clip is
// loaded (frozen when animations are off), sized by the screen, put behind everything on it and
// raised over 0.75 s until 0.8 of it shows. A clip that fails to load leaves the screen without
// the host.
class HostRise {
public:
    static constexpr const char* CLIP = "anim/MrZibboBonus";
    static constexpr double RISE_TIME = 0.75;

    // size_clip scales the clip (at scale 1) as the screen wants it.
    HostRise(platform::DisplayObjectContainer& screen, std::function<void(platform::MovieClip&)> size_clip);
    ~HostRise();
    HostRise(const HostRise&) = delete;
    HostRise& operator=(const HostRise&) = delete;

    void load();
    // Stops listening to the loader and kills the rise; the clip goes with its screen.
    void cleanUp();

    const std::shared_ptr<platform::MovieClip>& clip() const { return clip_; }

private:
    void onReady(platform::Event&);
    void onError(platform::Event&);

    platform::DisplayObjectContainer& screen_;
    std::function<void(platform::MovieClip&)> size_;
    std::shared_ptr<SWFUpdate> loader_;
    std::shared_ptr<platform::MovieClip> clip_;
    platform::TweenHandle rise_;
};
