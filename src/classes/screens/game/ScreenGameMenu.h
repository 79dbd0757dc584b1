#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"
#include "tesmo/strond/State.h"

namespace platform {
class BitmapData;
class Event;
class Sprite;
}  // namespace platform

class BackButton;
class BitmapFile;
class ButtonBase;
class CurrencyDisplay;
class RectSpirte;
class ScreenPyramidMenu;
class ScreenRoundMenu;
class SettingsButton;
class SwiperLoop;

// The game menu of the current pack: its banner over a carousel of the four round pages and the
// final round page, the prize fund bar between the share and leaderboard buttons, and the back
// and settings buttons with the balance pill. Exactly one never-played level of the pack is
// open at a time; a level leads to the puzzle screen, the pyramid to the final round.
class ScreenGameMenu : public State {
public:
    static constexpr const char* NAME = "ScreenGameMenu";
    static constexpr int PAGES = 5;

    ScreenGameMenu();
    ~ScreenGameMenu() override;

    // Set by the puzzle screen after a bonus level: the next menu glides to the new round page.
    static inline bool autoSwipe = false;
    // The unlock flag: true at the start of every build, taken by the first never-played level.
    static inline bool levelAvailable = false;

    // The share text: the first "[pack]" replaced by the pack's name and the first "[x]" by the
    // prize fund in plain digits.
    static std::string shareText(std::string_view text, std::string_view pack_name, int prize);

    // What tests and the page handlers read.
    const std::shared_ptr<SwiperLoop>& carousel() const { return carousel_; }
    const std::vector<std::shared_ptr<ScreenRoundMenu>>& rounds() const { return rounds_; }
    const std::shared_ptr<ScreenPyramidMenu>& pyramidPage() const { return pyramid_; }
    const std::shared_ptr<platform::Sprite>& banner() const { return banner_; }
    const std::shared_ptr<platform::Sprite>& bar() const { return bar_; }
    const std::shared_ptr<ButtonBase>& leaderboardButton() const { return leaderboard_; }
    const std::shared_ptr<ButtonBase>& shareButton() const { return share_; }
    const std::shared_ptr<BackButton>& backButton() const { return back_; }
    const std::shared_ptr<SettingsButton>& settingsButton() const { return settings_; }
    // The screen the fly-out leads to; empty until one starts.
    const std::string& leavingFor() const { return next_; }

    // A page's choice: (round index, level), or (5, 0) for the pyramid.
    void roundClicked(int the_round, int level);

protected:
    void createScreen() override;
    void onDispose() override;

private:
    void bannerLoaded(const std::shared_ptr<platform::BitmapData>& picture);
    void setupRounds();
    void tween_out(const std::string& screen);
    void switchScreen();
    void onBack(platform::Event&);
    void onSettings(platform::Event&);
    void onShare(platform::Event&);
    void onLeaderboard(platform::Event&);
    void onShareEnded(const std::string& outcome);
    void tween(const std::shared_ptr<platform::Sprite>& target, double seconds, const char* property, double value,
               platform::TweenOptions options = {});

    std::shared_ptr<BackButton> back_;
    std::shared_ptr<SettingsButton> settings_;
    std::shared_ptr<CurrencyDisplay> pill_;
    std::shared_ptr<platform::Sprite> bar_;
    std::shared_ptr<ButtonBase> leaderboard_;
    std::shared_ptr<ButtonBase> share_;
    std::shared_ptr<platform::Sprite> banner_;
    std::shared_ptr<SwiperLoop> carousel_;
    std::vector<std::shared_ptr<ScreenRoundMenu>> rounds_;
    std::shared_ptr<ScreenPyramidMenu> pyramid_;
    std::shared_ptr<RectSpirte> shareBackdrop_;

    std::unique_ptr<BitmapFile> bannerFile_;
    platform::ScopedConnection bannerLoad_;
    platform::ScopedConnection shareEnd_;
    std::vector<platform::ScopedConnection> pageChoices_;
    std::vector<platform::TweenHandle> tweens_;
    platform::DelayedCallHandle switch_;
    double barRestY_ = 0;
    std::string next_;
};
