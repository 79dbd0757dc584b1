#pragma once
#include <memory>
#include <vector>

#include "platform/core/Signal.h"
#include "tesmo/strond/State.h"

namespace platform {
class Event;
class MouseEvent;
class Sprite;
}  // namespace platform

class AboutButton;
class BackButton;
class BasicText;
class ButtonBase;
class ButtonSelect;
class CurrencyDisplay;
class InstructionDisplay;
class MessageDisplay;
class PackSettings;
class ScreenTitle;
class SettingsButton;
class SwiperLoop;

// The settings screen: music, sound-effects and animation toggles applied and saved at once,
// share, how to play, support and (where the store's prompt exists) rate, the about and back
// buttons, the balance pill, and a carousel of pack cards whose backs reset an open pack or
// unlock a locked one.
class ScreenSettings : public State {
public:
    static constexpr const char* NAME = "ScreenSettings";

    ScreenSettings();
    ~ScreenSettings() override;

    const std::shared_ptr<ButtonSelect>& music_btn() const { return music_btn_; }
    const std::shared_ptr<ButtonSelect>& sound_btn() const { return sound_btn_; }
    const std::shared_ptr<ButtonSelect>& anim_btn() const { return anim_btn_; }
    const std::shared_ptr<ButtonBase>& share_btn() const { return share_btn_; }
    const std::shared_ptr<ButtonBase>& howto_btn() const { return howto_btn_; }
    const std::shared_ptr<ButtonBase>& support_btn() const { return support_btn_; }
    const std::shared_ptr<ButtonBase>& rate_btn() const { return rate_btn_; }
    const std::shared_ptr<BackButton>& back_btn() const { return back_btn_; }
    const std::shared_ptr<AboutButton>& about_btn() const { return about_btn_; }
    const std::shared_ptr<CurrencyDisplay>& currency() const { return currency_; }
    const std::shared_ptr<BasicText>& progress_title() const { return progress_title_; }
    const std::vector<std::shared_ptr<PackSettings>>& packVec() const { return packVec_; }
    const std::shared_ptr<SwiperLoop>& swiper() const { return swiper_; }
    const std::shared_ptr<MessageDisplay>& reset_message() const { return reset_message_; }
    const std::shared_ptr<InstructionDisplay>& instructions() const { return instructions_; }
    const std::shared_ptr<platform::Sprite>& bg_sprite() const { return bg_sprite_; }
    int packCount() const { return packCount_; }
    // Whether the buttons, toggles and carousel take input (off under the reset box, the
    // how-to-play slides and the not-enough-coins box of an unlock).
    bool controlsEnabled() const { return enabled_; }

    // The carousel's first centred card for a saved position: the position when it names a
    // card, else the first card.
    static int startCard(int saved, int cards);

protected:
    void createScreen() override;
    void onDispose() override;

private:
    void buildToggles();
    void buildButtons();
    void buildCards();
    void loadNext();
    void enableAll();
    void disableAll();
    void showToggles();

    void onMusic(platform::Event&);
    void onSound(platform::Event&);
    void onAnim(platform::Event&);
    void onShare(platform::Event&);
    void onShareClosed();
    void onHowto(platform::Event&);
    void onHowtoClosed();
    void onSupport(platform::Event&);
    void onRate(platform::Event&);
    void onAbout(platform::Event&);
    void onBack(platform::Event&);
    void onCardClick(platform::MouseEvent&);
    void onCardComplete(platform::Event&);
    void onReset(int packNum);
    void onResetCancel(platform::Event&);
    void onResetConfirm(platform::Event&);
    void closeResetBox();

    std::shared_ptr<ButtonSelect> music_btn_, sound_btn_, anim_btn_;
    std::shared_ptr<ButtonBase> share_btn_, howto_btn_, support_btn_, rate_btn_;
    std::shared_ptr<BackButton> back_btn_;
    std::shared_ptr<AboutButton> about_btn_;
    std::shared_ptr<SettingsButton> settings_btn_;  // not shown: the pill is placed by it
    std::shared_ptr<CurrencyDisplay> currency_;
    std::shared_ptr<ScreenTitle> title_;
    std::shared_ptr<BasicText> progress_title_;
    std::vector<std::shared_ptr<PackSettings>> packVec_;
    std::shared_ptr<SwiperLoop> swiper_;
    int packCount_ = 0;
    int reset_num_ = -1;
    std::shared_ptr<MessageDisplay> reset_message_;
    std::shared_ptr<InstructionDisplay> instructions_;
    std::shared_ptr<platform::Sprite> bg_sprite_;
    std::vector<platform::ScopedConnection> cardSignals_;
    platform::ScopedConnection howtoClosed_;
    platform::ScopedConnection shareResult_;
    platform::ScopedConnection spendAnswer_;
    bool enabled_ = true;
};
