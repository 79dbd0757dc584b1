#pragma once
#include <memory>
#include <vector>

#include "platform/core/DisplayObject.h"
#include "platform/tween/Tween.h"

namespace platform {
class Event;
}

// The question-mark cover: an opaque navy panel strewn with eight coloured question marks that
// wobble while animations are on. Owners mask it to the picture and move it; it stops its
// wobble when it leaves the display.
class Cover : public platform::Sprite {
public:
    static constexpr double ROT_MIN = 10;
    static constexpr double ROT_MAX = 30;
    static constexpr double SCALE_MIN = 0.5;
    static constexpr double SCALE_MAX = 1;
    static constexpr int MARKS = 8;
    static constexpr unsigned PANEL_COLOR = 0x172159;
    static int BORDER_PAD();

    Cover() = default;
    ~Cover() override;

    // rect's corner is normally (0, 0): the marks are placed from the cover's own origin.
    void create_cover(const platform::Rectangle& rect);
    void cleanup();

    const std::vector<std::shared_ptr<platform::Sprite>>& marks() const { return marks_; }
    const std::vector<platform::TweenHandle>& wobbles() const { return wobbles_; }

private:
    void on_removed(platform::Event& e);

    std::vector<std::shared_ptr<platform::Sprite>> marks_;
    std::vector<platform::TweenHandle> wobbles_;
};
