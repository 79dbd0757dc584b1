/*
 * Keeps a row of items inside a window that is a whole number of slots wide and moves an item that
 * leaves one edge to the other, so the row seems endless. create() lays out the row and fixes the
 * window. After that the press and release handlers set status_, and onFrame turns it into
 * dragging or a glide. Both kinds of movement go through fold(), and wrapAndCentre() then picks
 * the centred item and its dot.
 */
#include "tesmo/ui/SwiperLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/tween/DisplayTween.h"
#include "platform/tween/Ease.h"
#include "tesmo/ui/SwipeCircle.h"

namespace {
constexpr double kClickMove = 5;        // pixels sideways before a press stops being a click
constexpr std::int64_t kClickTime = 2000;  // milliseconds a click may last
constexpr double kFlingSpeed = 10;      // pixels per frame that turn a release into a fling
}  // namespace

SwiperLoop::SwiperLoop(int stage_width, int stage_height, std::function<int(int)> sf)
    : stageWidth_(stage_width),
      stageHeight_(stage_height),
      halfStage_(static_cast<int>(std::floor(stage_width / 2.0))),
      speed_(sf(200)),
      circleSize_(sf(7)),
      circlePad_(sf(12)),
      gap_(sf(20)),
      ringWidth_(sf(2)) {}

SwiperLoop::~SwiperLoop() { detach(); }

void SwiperLoop::create(std::vector<std::shared_ptr<platform::Sprite>> sprite_vec, bool circles) {
    items_ = std::move(sprite_vec);
    // Null entries go first, so indexes count real items only and the later loops need no check.
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
    const int n = static_cast<int>(items_.size());
    pressPos_.assign(items_.size(), 0);

    double x = halfStage_;
    for (auto& item : items_) {
        item->setX(x);
        addChild(item);
        x += item->width() + gap_;
    }

    // The window holds n slots: two left of the centre line (fewer when there are fewer items
    // to put there), the centred slot and the rest to its right.
    if (n > 0) {
        // With halfStage_ 270 and five items of width 200 and gap 20, a slot is 220 and the items
        // start at 270, 490, 710, 930 and 1150. The bounds become 270 - 440 = -170 and 930, which
        // are 1100 or exactly five slots apart. Two items have one slot to the left and get 50 to
        // 490.
        double s = items_[0]->width() + gap_;
        int left = std::min(2, n - 1);
        leftBound_ = static_cast<int>(std::floor(items_[0]->x() - left * s));
        rightBound_ = n >= 3 ? static_cast<int>(std::floor(items_[n - 2]->x()))
                             : static_cast<int>(std::floor(leftBound_ + n * s));
    } else {
        leftBound_ = rightBound_ = halfStage_;
    }
    warpDist_ = rightBound_ - leftBound_;

    if (circles && n > 0) {
        double tallest = 0;
        for (auto& item : items_) tallest = std::max(tallest, item->height());
        double step = circleSize_ + circlePad_;
        // No pad follows the last dot, hence the subtraction: five dots of size 7 with pad 12 span
        // 83, so the first stands 41 left of the centre line.
        double start = halfStage_ - std::floor((step * n - circlePad_) / 2);
        for (int i = 0; i < n; ++i) {
            auto dot = std::make_shared<SwipeCircle>(circleSize_, ringWidth_);
            dot->setX(start + i * step);
            dot->setY(tallest + circlePad_);
            addChild(dot);
            circles_.push_back(dot);
        }
    }

    attach();
    // Items laid out past the right bound move to the left side here; in the example above 930
    // becomes -170 and 1150 becomes 50.
    wrapAndCentre();
    // Item 0 starts out centred, which wrapAndCentre() does not see as a change, so its dot is
    // filled here.
    if (!circles_.empty()) circles_[0]->full_circle();
}

void SwiperLoop::set_position(int the_pos) {
    if (the_pos < 0 || the_pos >= static_cast<int>(items_.size())) return;
    // One offset for the whole row keeps the spacing; items pushed out of the window are folded by
    // the next wrapAndCentre().
    double offset = halfStage_ - items_[the_pos]->x();
    for (auto& item : items_) item->setX(item->x() + offset);
}

double SwiperLoop::auto_swipe(int the_pos, double the_delay) {
    if (the_pos < 0 || the_pos >= static_cast<int>(items_.size())) return 0;
    wrapAndCentre();
    double offset = halfStage_ - items_[the_pos]->x();
    // Pixels over pixels per second: 440 pixels at speed 200 take 2.2 seconds.
    double duration = std::fabs(offset) / speed_;
    glide(offset, duration, the_delay);
    return duration;
}

void SwiperLoop::disable() { detach(); }

void SwiperLoop::enable() { attach(); }

void SwiperLoop::tweenOut(double tween_time) {
    // Ends the glides first, so the row stands at its target while the items leave.
    finishGlides();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto& item = items_[i];
        // The target is in the carousel's own coordinates: with stage height 960 and y() 300 it is
        // 660, which the carousel's offset brings back to 960.
        if (static_cast<int>(i) == centred_) {
            exits_.push_back(platform::Tween::to(item, tween_time, {{"y", double(stageHeight_) - y()}},
                                                 {.ease = platform::ease::backIn}));
        } else {
            exits_.push_back(platform::Tween::to(item, tween_time, {{"scaleX", 0}, {"scaleY", 0}}));
        }
    }
    for (auto& dot : circles_) exits_.push_back(platform::Tween::to(dot, 0.5, {{"scaleX", 0}, {"scaleY", 0}}));
}

void SwiperLoop::cleanup() {
    detach();
    finishGlides();
    // The member list is emptied before the loop, so anything finish() sets off that touches
    // exits_ cannot disturb the iteration.
    auto exits = std::move(exits_);
    for (auto& t : exits) t->finish();
}

void SwiperLoop::attach() {
    platform::Stage* stage = this->stage();
    if (attached_ || !stage) return;
    auto shared = stage->self<platform::Stage>();
    // Remembered so that detach() takes the listeners off the stage they were put on, even after
    // this object has left it.
    stage_ = shared;
    shared->addEventListener(platform::events::MOUSE_DOWN, this, &SwiperLoop::onPress);
    shared->addEventListener(platform::events::MOUSE_UP, this, &SwiperLoop::onRelease);
    addEventListener(platform::events::ENTER_FRAME, this, &SwiperLoop::onFrame);
    attached_ = true;
}

void SwiperLoop::detach() {
    if (!attached_) return;
    attached_ = false;
    if (auto stage = stage_.lock()) {
        stage->removeEventListener(platform::events::MOUSE_DOWN, this, &SwiperLoop::onPress);
        stage->removeEventListener(platform::events::MOUSE_UP, this, &SwiperLoop::onRelease);
    }
    removeEventListener(platform::events::ENTER_FRAME, this, &SwiperLoop::onFrame);
}

void SwiperLoop::onPress(platform::Event& e) {
    auto* press = dynamic_cast<platform::MouseEvent*>(&e);
    if (!press) return;
    // Presses anywhere on the stage arrive here; those level with the carousel count, whatever
    // their x.
    double top = localToGlobal({0, 0}).y;
    if (press->stageY < top || press->stageY > top + height()) return;
    valid_click = true;
    pressTime_ = platform::runtime().getTimer();
    // Glides have to stop before the positions are captured, or they would go on moving the items
    // against the drag.
    stopGlides();
    layPressPositions();
    status_ = Status::Pressed;
    pressX_ = prevX_ = std::floor(press->stageX);
}

void SwiperLoop::onRelease(platform::Event&) {
    status_ = Status::Released;
    if (platform::runtime().getTimer() - pressTime_ > kClickTime) valid_click = false;
}

void SwiperLoop::onFrame(platform::Event&) {
    if (status_ == Status::Pressed) {
        double x = pointerX();
        double d = x - pressX_;
        // Nothing sets this back to true until the next press, so dragging out and returning is
        // still no click.
        if (std::fabs(d) > kClickMove) valid_click = false;
        // Pixels moved in this frame, positive to the left: from 300 to 285 is 15. The last value
        // before the release decides the fling.
        dragSpeed_ = prevX_ - x;
        // Placed from the press position plus the whole distance, not frame by frame, so rounding
        // does not build up.
        for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->setX(pressPos_[i] + d);
        prevX_ = x;
    } else if (status_ == Status::Released) {
        // Changed at once so that one release starts one glide.
        status_ = Status::Settling;
        if (!dragSpeed_) return;
        if (!items_.empty()) {
            const int n = static_cast<int>(items_.size());
            double speed = *dragSpeed_;
            double centredX = items_[centred_]->x();
            int target = centred_;
            // A fling advances only when the centred item has already passed the line in that
            // direction. With the line at 270 and a speed of 15, an item at 240 gives way to the
            // next, while one at 300 is still arriving and stays the target.
            if (speed > kFlingSpeed && centredX < halfStage_) {
                target = (centred_ + 1) % n;
            } else if (speed < -kFlingSpeed && centredX > halfStage_) {
                // Adding n - 1 keeps the index from going negative: item 0 of 5 leads to item 4.
                target = (centred_ + n - 1) % n;
            }
            double offset = halfStage_ - items_[target]->x();
            // Pixels per frame times frames per second: 15 at 60 frames is 900 pixels per second.
            // A slower release glides at speed_.
            double rate = std::max(std::fabs(speed) * platform::runtime().frameRate(), double(speed_));
            glide(offset, std::fabs(offset) / rate, 0);
        }
    }
    wrapAndCentre();
}

// Lays the row in index order from item 0, wherever folding has put the others. With the window
// -170 to 930 and item 0 at 710, item 1 gets 930 although it shows at -170; the next fold brings
// it back and corrects its entry.
void SwiperLoop::layPressPositions() {
    if (items_.empty()) return;
    pressPos_[0] = std::floor(items_[0]->x());
    for (std::size_t i = 1; i < items_.size(); ++i)
        pressPos_[i] = std::floor(pressPos_[i - 1] + items_[i - 1]->width() + gap_);
}

// The window includes leftBound_ but not rightBound_. The press position shifts along, or the next
// drag frame would put the item back outside. One call moves an item by one window width at most.
void SwiperLoop::fold(std::size_t i) {
    auto& item = *items_[i];
    if (item.x() >= rightBound_) {
        item.setX(item.x() - warpDist_);
        pressPos_[i] -= warpDist_;
    } else if (item.x() < leftBound_) {
        item.setX(item.x() + warpDist_);
        pressPos_[i] += warpDist_;
    }
}

void SwiperLoop::wrapAndCentre() {
    double nearest = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        fold(i);
        auto& item = *items_[i];
        // Items have their origin at the centre, so one 200 wide on a 540 wide stage is visible
        // while x lies between -100 and 640.
        double half = std::floor(std::trunc(item.width()) / 2);
        item.setVisible(-half < item.x() && item.x() < stageWidth_ + half);
        double distance = std::fabs(halfStage_ - item.x());
        // The strict comparison lets the lower index win a tie.
        if (i == 0 || distance < nearest) {
            nearest = distance;
            centred_ = static_cast<int>(i);
        }
    }
    if (centred_ != lastCentred_ && !circles_.empty()) {
        circles_[lastCentred_]->emtpy_circle();
        circles_[centred_]->full_circle();
    }
    lastCentred_ = centred_;
}

void SwiperLoop::glide(double offset, double seconds, double delay) {
    if (offset == 0) return;
    // Ended glides are dropped here, so the list does not grow with each swipe.
    std::erase_if(glides_, [](const platform::TweenHandle& t) { return !t->active(); });
    for (std::size_t i = 0; i < items_.size(); ++i) {
        platform::DisplayObject* item = items_[i].get();
        // The positions a glide sets are folded into the window as it goes. The glide belongs
        // to the carousel, which holds its items.
        platform::TweenAccessor access{[item] { return item->x(); },
                                       [this, item, i](double v) {
                                           item->setX(v);
                                           fold(i);
                                       }};
        glides_.push_back(platform::Tween::toProperties(
            platform::TimerOwner(weak_from_this()), seconds, {{"", std::move(access), offset}},
            {.ease = platform::ease::quadOut, .delay = delay, .relative = true}));
    }
}

void SwiperLoop::stopGlides() {
    auto glides = std::move(glides_);
    for (auto& t : glides) t->kill();
}

void SwiperLoop::finishGlides() {
    auto glides = std::move(glides_);
    for (auto& t : glides) t->finish();
}

// If the stage is gone the last known position is used, so the row does not jump.
double SwiperLoop::pointerX() const {
    auto stage = stage_.lock();
    return stage ? std::floor(stage->mouseX()) : prevX_;
}
