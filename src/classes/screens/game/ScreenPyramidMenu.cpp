/*
 * Builds a carousel page whose pyramid acts as a single button, and turns a tap on it into either
 * a signal for the menu or a direct jump to the end-of-pack state. create reads
 * ScreenGameMenu::levelAvailable once and keeps the answer in open_. A round page clears that flag
 * when it highlights a level, so the round pages have to be built before this one. The mouse
 * listeners are added only on an open page, and onDispose drops them along with the signal's
 * receivers.
 */
#include "classes/screens/game/ScreenPyramidMenu.h"

#include <algorithm>
#include <cmath>

#include "classes/managers/Size.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/screens/game/ScreenGameEnd.h"
#include "classes/screens/game/ScreenGameMenu.h"
#include "classes/screens/game/ScreenRoundMenu.h"
#include "classes/vexlo/game/Pyramid.h"
#include "platform/core/Event.h"
#include "tesmo/display/RectSpirte.h"
#include "tesmo/strond/StateManager.h"

namespace {
constexpr double kPressedScale = 0.99;
}

void ScreenPyramidMenu::create(int, const platform::Rectangle& the_rect) {
    const double w = the_rect.width, h = the_rect.height;
    addChild(platform::make<RectSpirte>(platform::Rectangle{-std::floor(w / 2), 0, w, h}, 0x000000, 0));
    auto title = ScreenRoundMenu::makeTitle("speech_bubble_final", std::min(1.2 * Size::stageWidth(), w), h);
    addChild(title.sprite);

    // Under the title text and inside the page: five boxes across, each face 1.1 boxes wide.
    const double top = std::max<double>(Size::sf(40), title.textBottom + Size::sf(10));
    // Five rows must fit the height and five 1.1-wide faces the width, hence 5 and 5.5. With 600
    // left in height and 550 in width, s = min(120, 100) = 100. A page too short makes s negative,
    // which the max below raises to 1.
    const double s = std::min((h - top - Size::sf(40)) / 5, (w - 2 * Size::sf(10)) / 5.5);
    pyramid_ = platform::make<Pyramid>();
    pyramid_->create(std::max(1, static_cast<int>(s)));
    button_ = platform::make<platform::Sprite>();
    button_->setName("btn_pyramid");  // scripts find it by name
    button_->setY(top);
    button_->addChild(pyramid_);
    addChild(button_);

    open_ = ScreenGameMenu::levelAvailable;
    if (open_) {
        // Presses land on the holder and not on single boxes, so the pyramid reacts as one piece.
        button_->setMouseChildren(false);
        button_->setButtonMode(true);
        button_->addEventListener(platform::events::MOUSE_DOWN, this, &ScreenPyramidMenu::onPress);
        button_->addEventListener(platform::events::MOUSE_UP, this, &ScreenPyramidMenu::onRelease);
        button_->addEventListener(platform::events::ROLL_OUT, this, &ScreenPyramidMenu::onRelease);
        button_->addEventListener(platform::events::CLICK, this, &ScreenPyramidMenu::onTap);
    } else {
        pyramid_->enable_pyramid_layer(6);
    }
}

void ScreenPyramidMenu::onPress(platform::Event&) {
    button_->setScaleX(kPressedScale);
    button_->setScaleY(kPressedScale);
}

// Handles ROLL_OUT as well as MOUSE_UP: a press that slides off before lifting ends outside the
// button, which would otherwise stay shrunk.
void ScreenPyramidMenu::onRelease(platform::Event&) {
    button_->setScaleX(1);
    button_->setScaleY(1);
}

void ScreenPyramidMenu::onTap(platform::Event&) {
    const auto n = PackManager::currentPackNum;
    // The range check guards the packVec index; without a valid pack the tap falls through to the
    // signal.
    if (n >= 0 && n < static_cast<int>(PackManager::packVec.size()) &&
        PackManager::packVec[static_cast<std::size_t>(n)].getPyramid().getNextLevel() == -1) {
        // A climbed pyramid has nothing left to play: straight to its end, as it stands.
        StateManager::state<ScreenGameEnd>();
        return;
    }
    signal.dispatch(5, 0);
}

void ScreenPyramidMenu::onDispose() {
    signal.removeAll();
    // button_ is still null when the page is disposed before create has run.
    if (!button_) return;
    button_->removeEventListener(platform::events::MOUSE_DOWN, this, &ScreenPyramidMenu::onPress);
    button_->removeEventListener(platform::events::MOUSE_UP, this, &ScreenPyramidMenu::onRelease);
    button_->removeEventListener(platform::events::ROLL_OUT, this, &ScreenPyramidMenu::onRelease);
    button_->removeEventListener(platform::events::CLICK, this, &ScreenPyramidMenu::onTap);
}
