#pragma once
#include <memory>

#include "tesmo/strond/State.h"

namespace platform {
class Event;
class Sprite;
}  // namespace platform

class BackButton;
class BasicText;
class HostRise;
class ScreenTitle;

// The about screen: the copyright picture and text, with the host rising below; its back
// button leads to the settings screen.
class ScreenAbout : public State {
public:
    static constexpr const char* NAME = "ScreenAbout";

    ScreenAbout();
    ~ScreenAbout() override;

    const std::shared_ptr<BackButton>& back_btn() const { return back_btn_; }
    const std::shared_ptr<ScreenTitle>& title() const { return title_; }
    const std::shared_ptr<platform::Sprite>& picture() const { return picture_; }
    const std::shared_ptr<BasicText>& text() const { return text_; }
    const HostRise& host() const { return *host_; }

protected:
    void createScreen() override;
    void onDispose() override;

private:
    void onBack(platform::Event&);

    std::shared_ptr<BackButton> back_btn_;
    std::shared_ptr<ScreenTitle> title_;
    std::shared_ptr<platform::Sprite> picture_;
    std::shared_ptr<BasicText> text_;
    std::unique_ptr<HostRise> host_;
};
