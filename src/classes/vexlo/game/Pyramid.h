#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DisplayObject.h"
#include "platform/core/Signal.h"
#include "platform/tween/Tween.h"

namespace platform {
class Event;
}

// The final round's pyramid: fifteen numbered boxes in five rows (1 at the bottom left, 15 at
// the top), each with an open, a chosen and a locked face, and five prize strips, one per
// layer, that slide across the rows. Its origin is the pyramid's top centre. One row at a time
// answers taps; a tapped box shows its chosen face and its number goes out on signal. It holds
// no climb state and lets go of its listeners and tweens when it leaves the display.
class Pyramid : public platform::Sprite {
public:
    static constexpr int BOXES = 15;
    static constexpr int LAYERS = 5;
    static constexpr double SLIDE_TIME = 0.5;

    Pyramid();
    ~Pyramid() override;

    // The boxes, s pixels apart.
    void create(int s);
    // The strips of layers 1 (bottom) to 5, each showing its amount; out of sight at first.
    void create_strips(const std::array<std::string, LAYERS>& amounts);
    // Opens row the_row (1 top to 5 bottom) for a choice: the rows above look locked, the
    // strips of the rows below slide in. Row 6 locks every box and opens none.
    void enable_pyramid_layer(int the_row = 1);
    void show_strip(int layer);
    void remove_strips();
    // The chosen face of box number - 1 (0 to 14), and back to its open or locked face.
    void highlight_btn(int box_index);
    void remove_highlight_btn(int box_index);

    // Index i belongs to box 15 - i.
    std::vector<std::shared_ptr<platform::Sprite>> activeVec;
    std::vector<std::shared_ptr<platform::Sprite>> highlightVec;
    std::vector<std::shared_ptr<platform::Sprite>> inactiveVec;

    // The tapped box's number, 1 to 15.
    platform::Signal<int> signal;

    // Strip k - 1 is layer k's; empty before create_strips.
    const std::vector<std::shared_ptr<platform::Sprite>>& strips() const { return strips_; }
    int spacing() const { return s_; }
    // The row (1 top to 5 bottom) of a box number, and the centre of its faces.
    static int rowOf(int box);
    platform::Point centreOf(int box) const;
    // The strip's x when shown, and when out of sight.
    double stripShownX() const;
    double stripHiddenX(int layer) const;

private:
    void btn_clicked(platform::Event& e);
    void onRemoved(platform::Event& e);
    void listen(int index, bool on);
    void slideStrip(int layer, double x);

    int s_ = 0;
    int screenWidth_ = 0;
    std::vector<std::shared_ptr<platform::Sprite>> strips_;
    std::array<platform::TweenHandle, LAYERS> stripTweens_{};
};
