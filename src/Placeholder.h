#pragma once
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/Stage.h"

namespace game {

// Stands where the entry sprite will be until the start-up code lands: a plain screen that
// says so and one button a tap toggles, so the headless harness has something to drive.
// Registers the check "screen" (answering "Placeholder").
class Placeholder : public platform::Sprite {
public:
    static constexpr unsigned kButtonOff = 0x3a7bd5;
    static constexpr unsigned kButtonOn = 0xf39c12;

    static std::shared_ptr<Placeholder> create(platform::Stage& stage);
    // Where the button sits on a stage of this size.
    static platform::Point buttonCentre(int stageWidth, int stageHeight);

    bool toggled() const { return toggled_; }

private:
    void onButtonClick(platform::Event&);
    void paintButton();

    std::shared_ptr<platform::Sprite> button_;
    double buttonWidth_ = 0, buttonHeight_ = 0;
    bool toggled_ = false;
};

}  // namespace game
