#pragma once
#include <memory>

#include "tesmo/strond/State.h"

namespace platform {
class Event;
class Sprite;
}  // namespace platform

class ButtonBase;
class CurrencyDisplay;
class HostRise;
class SettingsButton;

// The home screen: the logo, the rising host and the two modes, Single Player (the pack screen)
// and Multi Player (the multiplayer login screen), with the settings button and the balance pill.
class ScreenIntro : public State {
public:
    static constexpr const char* NAME = "ScreenIntro";

    ScreenIntro();
    ~ScreenIntro() override;

    const std::shared_ptr<SettingsButton>& settings_btn() const { return settings_btn_; }
    const std::shared_ptr<CurrencyDisplay>& currency() const { return currency_; }
    const std::shared_ptr<platform::Sprite>& logo() const { return logo_; }
    const std::shared_ptr<ButtonBase>& single_btn() const { return single_btn_; }
    const std::shared_ptr<ButtonBase>& multi_btn() const { return multi_btn_; }
    const HostRise& host() const { return *host_; }

protected:
    void createScreen() override;
    void onDispose() override;

private:
    void onSettings(platform::Event&);
    void onSingle(platform::Event&);
    void onMulti(platform::Event&);

    std::shared_ptr<SettingsButton> settings_btn_;
    std::shared_ptr<CurrencyDisplay> currency_;
    std::shared_ptr<platform::Sprite> logo_;
    std::shared_ptr<ButtonBase> single_btn_;
    std::shared_ptr<ButtonBase> multi_btn_;
    std::unique_ptr<HostRise> host_;
};
