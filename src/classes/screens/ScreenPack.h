#pragma once
#include <memory>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/tween/DelayedCall.h"
#include "tesmo/strond/State.h"

namespace platform {
class Event;
class MouseEvent;
class Sprite;
}  // namespace platform

class CurrencyDisplay;
class HomeButton;
class InstructionDisplay;
class LoadingDisplay;
class MessageDisplay;
class Pack;
class SettingsButton;
class SwiperLoop;

// The first screen: the logo over a carousel of pack cards, one per pack, centred on the card
// last centred. An open card opens its pack's game menu; a locked one turns over and unlocks
// for its price; a pack not on the device is offered for download. On its first showing it waits
// for the first-run advert, and until they have been closed once it opens the how-to-play
// slides; the cards then load one after another.
class ScreenPack : public State {
public:
    static constexpr const char* NAME = "ScreenPack";

    // The rating request, set by the Finish buttons; cleared once the cards have loaded.
    static inline bool rate = false;

    ScreenPack();
    ~ScreenPack() override;

    const std::vector<std::shared_ptr<Pack>>& cards() const { return cards_; }
    const std::shared_ptr<SwiperLoop>& carousel() const { return carousel_; }
    const std::shared_ptr<InstructionDisplay>& slides() const { return slides_; }
    const std::shared_ptr<MessageDisplay>& downloadBox() const { return downloadBox_; }
    const std::shared_ptr<MessageDisplay>& failureBox() const { return failureBox_; }
    const std::shared_ptr<LoadingDisplay>& loadingBox() const { return loadingBox_; }
    const std::shared_ptr<CurrencyDisplay>& pill() const { return pill_; }
    // Cards whose loading has begun.
    int cardsStarted() const { return static_cast<int>(nextCard_); }
    bool leaving() const { return leaving_; }

protected:
    void createScreen() override;
    void onDispose() override;

private:
    void build();
    void afterSlides();
    void loadNext();
    void onCardComplete(platform::Event&);
    void rateCheck();
    void onCardTap(platform::MouseEvent& e);
    void onSelect(int pack_num);
    void checkPack();
    void flyOut();
    void openMenu();
    void onDownloadNo(platform::Event& e);
    void onDownloadYes(platform::Event& e);
    void onDownloaded();
    void onDownloadFailed();
    void onFailureNo(platform::Event& e);
    void onFailureYes(platform::Event& e);
    void closeBox(std::shared_ptr<MessageDisplay>& box, void (ScreenPack::*no)(platform::Event&),
                  void (ScreenPack::*yes)(platform::Event&));
    void startDownload();
    void onHome(platform::Event&);
    void onSettings(platform::Event&);
    Pack* currentCard() const;

    std::shared_ptr<SettingsButton> settings_;
    std::shared_ptr<CurrencyDisplay> pill_;
    std::shared_ptr<HomeButton> home_;
    std::shared_ptr<platform::Sprite> logo_;
    std::vector<std::shared_ptr<Pack>> cards_;
    std::shared_ptr<SwiperLoop> carousel_;
    std::shared_ptr<InstructionDisplay> slides_;
    std::shared_ptr<MessageDisplay> downloadBox_;
    std::shared_ptr<MessageDisplay> failureBox_;
    std::shared_ptr<LoadingDisplay> loadingBox_;
    platform::ScopedConnection advertEnd_;
    platform::ScopedConnection slidesClosed_;
    std::vector<platform::ScopedConnection> cardSignals_;
    platform::DelayedCallHandle pending_;
    std::size_t nextCard_ = 0;
    bool chaining_ = false;
    bool more_ = false;
    bool wired_ = false;
    bool leaving_ = false;
};
