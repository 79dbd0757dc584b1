#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/DisplayObject.h"
#include "platform/tween/Tween.h"

namespace platform {
class Event;
class Stage;
}  // namespace platform

class SwipeCircle;

// The endless carousel: a row of items of one width that the player drags; on release the row
// glides so that one item sits on the stage's centre line, and it wraps, so the first item
// follows the last. Page dots mark the centred item. It hears presses and releases on the
// whole stage and moves on the frame loop; owners read valid_click in their items' "click".
class SwiperLoop : public platform::Sprite {
public:
    // The screen's width and height in pixels and its design-length scaling (sf), read once here.
    SwiperLoop(int stage_width, int stage_height, std::function<int(int)> sf);
    ~SwiperLoop() override;

    // Lays the items out (each with its origin at its top centre) and starts listening. The
    // carousel must be on the stage already.
    void create(std::vector<std::shared_ptr<platform::Sprite>> sprite_vec, bool circles = true);

    // False when the last press moved more than 5 pixels sideways or lasted over 2000 ms.
    bool valid_click = true;

    // Moves the row at once so that item the_pos sits on the centre line.
    void set_position(int the_pos);
    // The centred item's index as of the last frame.
    int get_position() const { return centred_; }
    // After the_delay seconds glides item the_pos onto the centre line at the slowest speed;
    // returns the glide's duration in seconds.
    double auto_swipe(int the_pos, double the_delay);

    // Detach and attach again the press, release and frame listeners.
    void disable();
    void enable();
    // The exit: the centred item drops off the bottom, the others and the dots shrink away.
    void tweenOut(double tween_time);
    // Detaches the listeners and finishes every running tween at once.
    void cleanup();

    // The constants, in pixels (whole pixels per second for SPEED).
    int half_stage() const { return halfStage_; }
    int speed() const { return speed_; }
    int left_bound() const { return leftBound_; }
    int right_bound() const { return rightBound_; }
    int warp_dist() const { return warpDist_; }
    const std::vector<std::shared_ptr<SwipeCircle>>& circles() const { return circles_; }

private:
    enum class Status { None, Pressed, Released, Settling };

    void onPress(platform::Event& e);
    void onRelease(platform::Event& e);
    void onFrame(platform::Event& e);
    void attach();
    void detach();
    void layPressPositions();
    void fold(std::size_t i);
    void wrapAndCentre();
    void glide(double offset, double seconds, double delay);
    void stopGlides();
    void finishGlides();
    double pointerX() const;

    int stageWidth_;
    int stageHeight_;
    int halfStage_;
    int speed_;
    int circleSize_;
    int circlePad_;
    int gap_;
    int ringWidth_;

    std::vector<std::shared_ptr<platform::Sprite>> items_;
    std::vector<double> pressPos_;
    std::vector<std::shared_ptr<SwipeCircle>> circles_;
    int leftBound_ = 0;
    int rightBound_ = 0;
    int warpDist_ = 0;

    Status status_ = Status::None;
    double pressX_ = 0;
    double prevX_ = 0;
    std::optional<double> dragSpeed_;
    std::int64_t pressTime_ = 0;
    int centred_ = 0;
    int lastCentred_ = 0;

    std::weak_ptr<platform::Stage> stage_;
    bool attached_ = false;
    std::vector<platform::TweenHandle> glides_;
    std::vector<platform::TweenHandle> exits_;
};
