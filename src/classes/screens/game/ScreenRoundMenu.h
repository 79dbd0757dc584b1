#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"
#include "tesmo/strond/State.h"

namespace platform {
class Event;
class Sprite;
}  // namespace platform

class ButtonBase;

// One round's page of the game menu: its title bubble over a 3 x 3 grid of level buttons. Each
// button follows the unlock rule (see ScreenGameMenu::levelAvailable); a tap on an open one
// sends (round index, level) on signal. A page of the menu's carousel, never a screen.
class ScreenRoundMenu : public State {
public:
    // How a level button shows.
    enum class Look { Highlighted, Active, Inactive };

    // Builds the page of round index the_round (0 to 3) in a rectangle of the stage width and
    // the page height; its origin is the page's top centre.
    void create(int the_round, const platform::Rectangle& the_rect);

    platform::Signal<int, int> signal;

    int round() const { return round_; }
    // Level buttons by level (0 to 8), their looks and label texts.
    const std::vector<std::shared_ptr<ButtonBase>>& buttons() const { return buttons_; }
    const std::vector<Look>& looks() const { return looks_; }
    const std::vector<std::string>& labels() const { return labels_; }
    const std::vector<std::shared_ptr<platform::Sprite>>& labelSprites() const { return labelSprites_; }
    int buttonSize() const { return size_; }
    // The bubble's panel (without its tail) in page lengths; the grid stays inside it.
    const platform::Rectangle& panel() const { return panel_; }

    // The sheet frame of a level button: "btn_<colour>_<look>", yellow for the bonus level.
    static std::string frameOf(int the_round, int level, Look look);
    // The page title: the bubble with the round's (or the final round's) text centred on its top
    // edge, scaled to fit fit_w x fit_h, its top centre at the page's origin. The bubble is the
    // backdrop of what the page shows; the space for that runs from the text's bottom to the
    // bubble's, in page lengths.
    struct Title {
        std::shared_ptr<platform::Sprite> sprite;
        double bubbleWidth = 0;
        double textBottom = 0;
        double bubbleBottom = 0;
        // The bubble's panel without its tail and shadow, and the area inside its rim.
        platform::Rectangle panel;
        platform::Rectangle inside;
    };
    static Title makeTitle(const std::string& text_frame, double fit_w, double fit_h);

protected:
    void onDispose() override;

private:
    void onLevel(platform::Event& e);

    int round_ = 0;
    int size_ = 0;
    platform::Rectangle panel_;
    std::vector<std::shared_ptr<ButtonBase>> buttons_;
    std::vector<Look> looks_;
    std::vector<std::string> labels_;
    std::vector<std::shared_ptr<platform::Sprite>> labelSprites_;
};
