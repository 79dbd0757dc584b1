#pragma once
#include <memory>
#include <string>

#include "tesmo/strond/State.h"

namespace platform {
class Event;
class Sprite;
}  // namespace platform

class BackButton;
class BasicText;
class ScreenTitle;

// The support screen: a picture, the support text and a line for the device kind; its back
// button leads to the settings screen.
class ScreenSupport : public State {
public:
    static constexpr const char* NAME = "ScreenSupport";

    // The text key of the device line for a device kind.
    static std::string deviceKey(const std::string& device);

    const std::shared_ptr<BackButton>& back_btn() const { return back_btn_; }
    const std::shared_ptr<platform::Sprite>& picture() const { return picture_; }
    const std::shared_ptr<BasicText>& text() const { return text_; }
    const std::shared_ptr<BasicText>& device_text() const { return device_text_; }

protected:
    void createScreen() override;
    void onDispose() override;

private:
    void onBack(platform::Event&);

    std::shared_ptr<BackButton> back_btn_;
    std::shared_ptr<ScreenTitle> title_;
    std::shared_ptr<platform::Sprite> picture_;
    std::shared_ptr<BasicText> text_;
    std::shared_ptr<BasicText> device_text_;
};
