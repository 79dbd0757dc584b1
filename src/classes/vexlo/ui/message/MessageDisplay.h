#pragma once
#include <memory>
#include <string_view>

#include "platform/core/DisplayObject.h"

class BasicText;
class MessageButton;
class RectSpirte;

// The modal message box, covering the stage: a dim backdrop that takes every touch, a panel,
// the message and up to two buttons. Button 1 dispatches "btn1_clicked" and button 2
// "btn2_clicked" on the box, once per click; by the app's rule button 1 is the negative answer.
//
// The owner listens for both, adds the box as the last child of its screen (or of the stage,
// to keep it over screen switches), and in each handler removes both listeners and the box
// before acting. The box never closes itself. When it leaves the stage it drops its buttons'
// listeners and all its children, so a box is shown once.
class MessageDisplay : public platform::Sprite {
public:
    static constexpr const char* BTN1_CLICKED = "btn1_clicked";
    static constexpr const char* BTN2_CLICKED = "btn2_clicked";

    // msg_txt is HTML. A non-empty btn_txt2 gives two buttons side by side, button 1 on the
    // left; else a non-empty btn_txt1 gives one wide button; else no button.
    explicit MessageDisplay(std::string_view msg_txt, std::string_view btn_txt1 = {},
                            std::string_view btn_txt2 = {});
    ~MessageDisplay() override;

    const std::shared_ptr<MessageButton>& btn_one() const { return btn_one_; }
    const std::shared_ptr<MessageButton>& btn_two() const { return btn_two_; }
    const std::shared_ptr<BasicText>& message() const { return message_; }
    const std::shared_ptr<platform::Sprite>& panel() const { return panel_; }
    const std::shared_ptr<platform::Sprite>& content() const { return content_; }

private:
    void onBtnOne(platform::Event&);
    void onBtnTwo(platform::Event&);
    void onRemovedFromStage(platform::Event&);
    void dropButtonListeners();

    std::shared_ptr<RectSpirte> backdrop_;
    std::shared_ptr<platform::Sprite> panel_;
    std::shared_ptr<platform::Sprite> content_;
    std::shared_ptr<BasicText> message_;
    std::shared_ptr<MessageButton> btn_one_;
    std::shared_ptr<MessageButton> btn_two_;
};
