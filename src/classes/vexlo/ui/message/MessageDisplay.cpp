/*
 * Lays out the message box in its constructor and turns button clicks into events of its own.
 * Message and buttons are stacked in content_, whose height then centres it and sizes the panel. A
 * click on a button reaches the box, which dispatches the matching event to its owner. Button
 * listeners are dropped on leaving the stage and again on destruction.
 */
#include "classes/vexlo/ui/message/MessageDisplay.h"

#include <optional>

#include "classes/Embed.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/message/MessageButton.h"
#include "platform/core/Event.h"
#include "tesmo/display/RectSpirte.h"
#include "tesmo/utils/wholeHalf.h"

namespace {
// An empty text gives no label at all. That happens for button 1 when just btn_txt2 is given: both
// buttons are made, the left one blank.
std::optional<TextInfo> label(std::string_view txt) {
    if (txt.empty()) return std::nullopt;
    return TextInfo{.txt = std::string(txt)};
}
}  // namespace

MessageDisplay::MessageDisplay(std::string_view msg_txt, std::string_view btn_txt1, std::string_view btn_txt2) {
    const double W = Size::stageWidth(), H = Size::stageHeight();
    backdrop_ = platform::make<RectSpirte>(platform::Rectangle{0, 0, W, H}, 0x000000, 0.6);
    addChild(backdrop_);

    content_ = platform::make<platform::Sprite>();
    message_ = platform::make<BasicText>(msg_txt, TextInfo{.size = 15, .multi = true, .wordWrap = true, .width = 0.6 * W});
    message_->setX(wholeHalf(-message_->width()));
    content_->addChild(message_);

    const int btnH = Size::sf(65);
    // Half of the panel's width. With W 500 it is 200, so the two buttons sit at x -100 and 100
    // and meet at 0.
    const double halfW = wholeHalf(0.8 * W);
    const double btnTop = message_->height() + Size::sf(20);
    auto place = [&](std::shared_ptr<MessageButton> button, double x) {
        button->setX(x);
        // A button is centred on its origin, with its picture's top at wholeHalf(-btnH). Taking
        // off that same value, rounding included, puts the top exactly on btnTop.
        button->setY(btnTop - wholeHalf(-btnH));
        content_->addChild(button);
        return button;
    };
    if (!btn_txt2.empty()) {
        btn_one_ = place(platform::make<MessageButton>(MessageButton::LEFT, platform::Rectangle{0, 0, halfW, double(btnH)},
                                                       label(btn_txt1)),
                         -wholeHalf(halfW));
        btn_two_ = place(platform::make<MessageButton>(MessageButton::RIGHT, platform::Rectangle{0, 0, halfW, double(btnH)},
                                                       label(btn_txt2)),
                         wholeHalf(halfW));
    } else if (!btn_txt1.empty()) {
        // Twice halfW rather than 0.8 * W, so that one button is as wide as the pair.
        btn_one_ = place(platform::make<MessageButton>(MessageButton::CENTRE,
                                                       platform::Rectangle{0, 0, 2 * halfW, double(btnH)}, label(btn_txt1)),
                         0);
    }
    // btn_one_ exists whenever there is a button, so it alone decides whether the gap and the
    // button row count.
    const double contentH = btn_one_ ? btnTop + btnH : message_->height();
    content_->setX(wholeHalf(W));
    content_->setY(wholeHalf(H) - wholeHalf(contentH));

    // The buttons are the panel's bottom edge.
    panel_ = Embed::getAssetAsSprite9Grid(
        "message_popup", {0.1 * W, content_->y() - Size::sf(20), 0.8 * W, contentH + Size::sf(20)});
    addChild(panel_);
    addChild(content_);

    if (btn_one_) btn_one_->addEventListener(platform::events::CLICK, this, &MessageDisplay::onBtnOne);
    if (btn_two_) btn_two_->addEventListener(platform::events::CLICK, this, &MessageDisplay::onBtnTwo);
    addEventListener(platform::events::REMOVED_FROM_STAGE, this, &MessageDisplay::onRemovedFromStage);
}

// The buttons' listeners point at this box: they must not outlive it.
MessageDisplay::~MessageDisplay() { dropButtonListeners(); }

// The owner's handler may take the box off the stage during this dispatch, so nothing here touches
// the box after it.
void MessageDisplay::onBtnOne(platform::Event&) { dispatchEvent(BTN1_CLICKED); }

void MessageDisplay::onBtnTwo(platform::Event&) { dispatchEvent(BTN2_CLICKED); }

void MessageDisplay::onRemovedFromStage(platform::Event&) {
    removeEventListener(platform::events::REMOVED_FROM_STAGE, this, &MessageDisplay::onRemovedFromStage);
    dropButtonListeners();
    // Still on the stage while this runs: the pictures below hear their removal and free their pixels.
    removeChildren();
}

// Either pointer may be null, depending on the texts given. Both stay set after the children are
// removed, so the destructor can still reach the buttons if someone else holds them.
void MessageDisplay::dropButtonListeners() {
    if (btn_one_) btn_one_->removeEventListener(platform::events::CLICK, this, &MessageDisplay::onBtnOne);
    if (btn_two_) btn_two_->removeEventListener(platform::events::CLICK, this, &MessageDisplay::onBtnTwo);
}
