#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/screens/game/ClipLoad.h"
#include "platform/core/Signal.h"
#include "platform/tween/Tween.h"
#include "tesmo/strond/State.h"

class BackButton;
class ButtonBase;
class ConfettiManager;
class CurrencyText;
class SettingsButton;

namespace platform {
class Event;
class MovieClip;
class Sprite;
}  // namespace platform

// The close of a pack: "You've won!" over its prize fund, the end music (won or lost by the
// pyramid's top layer) and a cheer, the host rising into confetti, the fund sent to the pack's
// board, and Finish, Reset Pack, share and the leaderboard. Built afresh on every visit.
class ScreenGameEnd : public State {
public:
    static constexpr const char* NAME = "ScreenGameEnd";
    static constexpr double RESET_RISE_DELAY_S = 1.5;
    static constexpr double FINISH_RISE_DELAY_S = 1.75;
    static constexpr double RISE_S = 0.5;
    static constexpr double HOST_RISE_S = 0.75;

    // The end music: won when the pyramid's top layer holds a win.
    static const char* musicFor(bool topLayerWon);

    ScreenGameEnd();
    ~ScreenGameEnd() override;

    const std::shared_ptr<ButtonBase>& finishButton() const { return finish_; }
    const std::shared_ptr<ButtonBase>& resetButton() const { return reset_; }
    const std::shared_ptr<ButtonBase>& shareButton() const { return share_; }
    const std::shared_ptr<ButtonBase>& leaderboardButton() const { return board_; }
    const std::shared_ptr<CurrencyText>& prizeText() const { return prize_; }
    const std::shared_ptr<platform::MovieClip>& hostClip() const { return host_; }
    const std::shared_ptr<ConfettiManager>& confetti() const { return confetti_; }
    bool sharing() const { return backdrop_ != nullptr; }

protected:
    void createScreen() override;
    void onDispose() override;

private:
    void host_loaded(std::shared_ptr<platform::MovieClip> clip);
    void on_finish(platform::Event& e);
    void on_reset(platform::Event& e);
    void on_share(platform::Event& e);
    void on_board(platform::Event& e);
    void on_back(platform::Event& e);
    void on_settings(platform::Event& e);
    void stopButtons();
    void release();
    std::shared_ptr<ButtonBase> wideButton(const std::string& label, const char* name);
    std::shared_ptr<ButtonBase> squareButton(const char* norm, const char* down, const char* name, double side);

    bool released_ = false;
    std::shared_ptr<BackButton> back_;
    std::shared_ptr<SettingsButton> settings_;
    std::shared_ptr<ButtonBase> finish_;
    std::shared_ptr<ButtonBase> reset_;
    std::shared_ptr<ButtonBase> share_;
    std::shared_ptr<ButtonBase> board_;
    std::shared_ptr<CurrencyText> prize_;
    std::shared_ptr<platform::Sprite> backdrop_;
    std::shared_ptr<platform::MovieClip> host_;
    std::shared_ptr<ConfettiManager> confetti_;
    ClipLoad clipLoad_;
    std::vector<platform::TweenHandle> tweens_;
    platform::ScopedConnection shareEnd_;
};
