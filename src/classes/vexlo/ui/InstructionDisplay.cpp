/*
 * Builds the slides up front and pages by switching visibility, so the one at current_ is the one
 * that shows. onTap moves that index or, past the last slide, ends in close(), which the close
 * button also reaches; closed_ lets the closing run once.
 */
#include "classes/vexlo/ui/InstructionDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "classes/Embed.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/ui/buttons/nav/CloseButton.h"
#include "platform/core/Event.h"
#include "tesmo/display/RectSpirte.h"

void InstructionDisplay::createScreen() {
    const double w = Size::stageWidth(), h = Size::stageHeight();
    addChild(platform::make<RectSpirte>(platform::Rectangle{0, 0, w, h}, 0x000000, 0.5));
    for (int i = 1; i <= SLIDES; ++i) {
        auto slide = Embed::getEmbedAsSprite("about" + std::to_string(i), Embed::TOP_C);
        if (slide->width() > 0 && slide->height() > 0) {
            // The smaller ratio keeps the whole slide within 80% of the stage: 400 x 400 on 1000 x
            // 600 gives min(2, 1.2) = 1.2, so it is 480 tall from y = 60.
            double scale = std::min(0.8 * w / slide->width(), 0.8 * h / slide->height());
            slide->setScaleX(scale);
            slide->setScaleY(scale);
        }
        slide->setX(std::floor(w / 2));
        slide->setY(0.1 * h);
        slide->setVisible(i == 1);
        addChild(slide);
        slides_.push_back(slide);
    }
    close_ = platform::make<CloseButton>();
    addChild(close_);
    close_->addEventListener(platform::events::CLICK, this, &InstructionDisplay::onClose);
    addEventListener(platform::events::CLICK, this, &InstructionDisplay::onTap);
}

void InstructionDisplay::onDispose() {
    removeEventListener(platform::events::CLICK, this, &InstructionDisplay::onTap);
    if (close_) close_->removeEventListener(platform::events::CLICK, this, &InstructionDisplay::onClose);
}

void InstructionDisplay::onTap(platform::MouseEvent& e) {
    auto* target = e.targetAs<platform::DisplayObject>();
    // A click on the close button bubbles up here too; without the contains test it would also
    // turn a page.
    if (closed_ || slides_.empty() || (target && close_ && close_->contains(target))) return;
    slides_[current_]->setVisible(false);
    if (e.stageX < 0.2 * Size::stageWidth()) {
        // On the first slide a tap at the left stays there.
        current_ = std::max(0, current_ - 1);
    } else if (current_ + 1 >= static_cast<int>(slides_.size())) {
        close();
        return;
    } else {
        ++current_;
    }
    slides_[current_]->setVisible(true);
}

void InstructionDisplay::onClose(platform::Event&) {
    if (!closed_) close();
}

void InstructionDisplay::close() {
    closed_ = true;
    // Holds the object through the handlers and removeChild, which may drop the last outside
    // reference. Handlers run before the saved flag is cleared.
    auto keep = self<InstructionDisplay>();
    signal.dispatch();
    Save::show_instructions(false);
    if (auto* owner = parent()) owner->removeChild(this);
}
