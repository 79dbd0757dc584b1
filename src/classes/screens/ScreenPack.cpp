/*
 * Builds the pack carousel and takes a chosen pack from the tap to its menu. createScreen may wait
 * for an advert and build for the instructions, and only afterSlides wires the buttons and enables
 * the carousel. A choice is kept in PackManager::currentPackNum and goes through checkPack, which
 * flies out if the pack's file exists and otherwise offers a download. Once leaving_ is set,
 * further taps are ignored. The lambdas given to signals hold weak pointers, so they do not keep
 * the screen alive.
 */
#include "classes/screens/ScreenPack.h"

#include <algorithm>
#include <cmath>

#include "classes/Embed.h"
#include "classes/managers/AnalyticsManager.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/adverts/AdvertManager.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/screens/ScreenIntro.h"
#include "classes/screens/game/ScreenGameMenu.h"
#include "classes/screens/settings/ScreenSettings.h"
#include "classes/vexlo/pack/Pack.h"
#include "classes/vexlo/pack/PackDownload.h"
#include "classes/vexlo/ui/CurrencyDisplay.h"
#include "classes/vexlo/ui/InstructionDisplay.h"
#include "classes/vexlo/ui/buttons/nav/HomeButton.h"
#include "classes/vexlo/ui/buttons/nav/SettingsButton.h"
#include "classes/vexlo/ui/message/LoadingDisplay.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "platform/core/Event.h"
#include "platform/services/RatingPrompt.h"
#include "tesmo/mobile/updates/BitmapFile.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/strond/StateManager.h"
#include "tesmo/ui/SwiperLoop.h"

namespace {
constexpr double kFlyOut = 0.8;
// Longer than kFlyOut, 1 against 0.8, as openMenu has to wait for the fly-out that starts in the
// same method.
constexpr double kSwitchDelay = 1;
constexpr double kUnlockedOpenDelay = 1;
}  // namespace

ScreenPack::ScreenPack() = default;
ScreenPack::~ScreenPack() = default;

// When the advert is due, the rest of the screen is built from its end signal. The saved flag is
// cleared there and not here, so an advert that never reports its end is still due on the next
// visit.
void ScreenPack::createScreen() {
    if (Save::showOguryEula() && AdvertManager::active()) {
        std::weak_ptr<ScreenPack> weak = self<ScreenPack>();
        advertEnd_ = AdvertManager::adEndSignal.addOnce([weak] {
            Save::showOguryEula(false);
            if (auto screen = weak.lock()) screen->build();
        });
        // Shown after the connection is made, so an end reported inside this call still builds the
        // screen.
        AdvertManager::show_ogury_advert(false);
        return;
    }
    build();
}

// Creates the screen's parts but leaves the carousel hidden and disabled until afterSlides. A
// screen left during the advert has none of these parts, so onDispose has to cope with null
// buttons and a null carousel.
void ScreenPack::build() {
    if (!stage()) return;  // left while the advert showed
    const double w = Size::stageWidth();
    settings_ = platform::make<SettingsButton>();
    pill_ = platform::make<CurrencyDisplay>(*settings_);
    home_ = platform::make<HomeButton>();
    addChild(settings_);
    addChild(pill_);
    addChild(home_);

    logo_ = Embed::getAssetAsSprite("logo", Embed::TOP_L);
    if (logo_->width() > 0 && logo_->height() > 0) {
        // The smaller ratio keeps the logo within both limits and in proportion. On a stage of
        // 1000 by 1600, a logo of 400 by 200 gets min(2, 2.4) = 2.
        const double scale = std::min(0.8 * w / logo_->width(), 0.3 * Size::stageHeight() / logo_->height());
        logo_->setScaleX(scale);
        logo_->setScaleY(scale);
    }
    logo_->setX(std::floor((w - logo_->width()) / 2));
    logo_->setY(Size::sf(60));
    addChildAt(logo_, 0);
    const double logoBottom = logo_->y() + logo_->height();

    const double cardW = std::floor(0.8 * w);
    // Held at 1 or more, so a short stage cannot give the cards a zero or negative height.
    const double cardH = std::max(1.0, std::floor(Size::stageHeightAd() - logoBottom - Size::sf(80)));
    for (auto& pack : PackManager::packVec) {
        auto card = platform::make<Pack>();
        card->create(pack.packNum(), pack.packID(), pack.packName(), pack.androidID(), pack.description(),
                     pack.packLocked(), pack.packPrice(), pack.packScore(), pack.packProgress(), {0, 0, cardW, cardH});
        card->addEventListener(platform::events::CLICK, this, &ScreenPack::onCardTap);
        cards_.push_back(card);
    }

    carousel_ = platform::make<SwiperLoop>(Size::stageWidth(), Size::stageHeight(), &Size::sf);
    // The cards in the middle of the room between the logo and 40 units above the advert area.
    const double room = Size::stageHeightAd() - Size::sf(40) - logoBottom;
    // Half of the spare room goes above the cards: with logoBottom at 300, room at 700 and cards
    // 660 high, y is 320.
    carousel_->setY(std::floor(logoBottom + (room - cardH) / 2));
    addChild(carousel_);
    carousel_->create({cards_.begin(), cards_.end()}, true);
    // A saved card past the end of a shorter list opens on the last.
    const int last = std::max(0, static_cast<int>(cards_.size()) - 1);
    // With 5 cards a saved 7 becomes 4 and a saved -1 becomes 0. The max above keeps last at 0 for
    // an empty list, since std::clamp needs an upper bound that is not below the lower one.
    carousel_->set_position(std::clamp(Save::pack_y(), 0, last));
    carousel_->setVisible(false);
    carousel_->disable();

    if (Save::show_instructions()) {
        slides_ = platform::make<InstructionDisplay>();
        std::weak_ptr<ScreenPack> weak = self<ScreenPack>();
        slidesClosed_ = slides_->signal.addOnce([weak] {
            if (auto screen = weak.lock()) screen->afterSlides();
        });
        addChild(slides_);
        return;
    }
    afterSlides();
}

// Reached straight from build, or from the slides' signal when the instructions are shown. wired_
// records that home_ and settings_ exist and carry listeners, which onDispose relies on. Card
// loading starts only here, one card at a time.
void ScreenPack::afterSlides() {
    slides_.reset();
    home_->addEventListener(platform::events::CLICK, this, &ScreenPack::onHome);
    settings_->addEventListener(platform::events::CLICK, this, &ScreenPack::onSettings);
    wired_ = true;
    carousel_->enable();
    carousel_->setVisible(true);
    loadNext();
}

// A card that is ready within its load (no pictures to read) comes back here inside the loop
// below, which goes on with the next, so a long list never nests deeper than one card.
void ScreenPack::loadNext() {
    if (chaining_) {
        more_ = true;
        return;
    }
    chaining_ = true;
    do {
        // Reset before each load, so afterwards it is true only if this card completed inside
        // load. If it did not, the loop ends and the card's later COMPLETE event starts it again.
        more_ = false;
        if (nextCard_ >= cards_.size()) {
            rateCheck();
            break;
        }
        auto& card = cards_[nextCard_++];
        card->addEventListener(platform::events::COMPLETE, this, &ScreenPack::onCardComplete);
        card->load();
    } while (more_);
    chaining_ = false;
}

void ScreenPack::onCardComplete(platform::Event& e) {
    // Each card moves the chain on once; without this removal, a later COMPLETE from the same card
    // would load another card early.
    if (auto* card = e.currentTargetAs<Pack>())
        card->removeEventListener(platform::events::COMPLETE, this, &ScreenPack::onCardComplete);
    loadNext();
}

// Runs when the last card has completed, or at once for an empty list. It prompts only if the
// platform supports it and both the saved and the in-memory flag are set, and prompting clears
// both. A pass without a prompt clears only the in-memory flag and leaves the saved one as it was.
void ScreenPack::rateCheck() {
    if (platform::RatingPrompt::isSupported() && Save::rate() && rate) {
        rate = false;
        Save::rate(false);
        platform::RatingPrompt::show(Lang::text("rate_title"), Lang::text("rate_msg"));
        return;
    }
    rate = false;
}

// A card whose lock value is "0" goes straight to checkPack. A locked card gets the tap itself and
// comes back through onSelect once it fires signal_select. Taps that the carousel does not count
// as clicks are ignored, as are those made after the fly-out has begun.
void ScreenPack::onCardTap(platform::MouseEvent& e) {
    auto* card = e.currentTargetAs<Pack>();
    if (!card || leaving_ || !carousel_ || !carousel_->valid_click) return;
    if (card->packLocked() == "0") {
        carousel_->disable();
        PackManager::currentPackNum = card->packNum();
        checkPack();
    } else {
        // Once per card: however many taps it takes, one unlock opens the pack once.
        std::weak_ptr<ScreenPack> weak = self<ScreenPack>();
        card->signal_select.add({this, 1}, [weak](int pack_num) {
            if (auto screen = weak.lock()) screen->onSelect(pack_num);
        });
        card->click(e.stageX, e.stageY, pill_);
        // The carousel hears the whole stage: it holds still while the card turns or pays (and
        // the not-enough-coins box shows), and moves again once the card takes taps.
        if (card->flipBlocked()) {
            carousel_->disable();
            card->signal_idle.add({this, 2}, [weak] {
                auto screen = weak.lock();
                // An idle card must not wake the carousel during the fly-out or under an open
                // download box.
                if (screen && !screen->leaving_ && !screen->downloadBox_ && screen->carousel_) screen->carousel_->enable();
            });
        }
    }
    SoundManager::stopSFX();
    SoundManager::playSFX(SoundManager::select_pack, false);
}

// The choice is stored at once, and checkPack looks the card up by that number after the delay.
// Keeping the call in pending_ lets onDispose kill it if the screen goes first.
void ScreenPack::onSelect(int pack_num) {
    if (carousel_) carousel_->disable();
    PackManager::currentPackNum = pack_num;
    pending_ = platform::DelayedCall::call(kUnlockedOpenDelay, this, &ScreenPack::checkPack);
}

// Gives null when no card has the current number: checkPack and startDownload then stop, while
// flyOut only skips its analytics event.
Pack* ScreenPack::currentCard() const {
    const auto n = PackManager::currentPackNum;
    for (auto& card : cards_)
        if (card->packNum() == n) return card.get();
    return nullptr;
}

void ScreenPack::checkPack() {
    auto* card = currentCard();
    if (!card || leaving_) return;
    // A pack whose file is already there skips the question and opens at once.
    if (BitmapFile::exists(PackDownload::packFile(card->packID()))) return flyOut();
    downloadBox_ = platform::make<MessageDisplay>(Lang::text("download_msg"), Lang::text("download_cancel"),
                                                  Lang::text("download_confirm"));
    downloadBox_->addEventListener(MessageDisplay::BTN1_CLICKED, this, &ScreenPack::onDownloadNo);
    downloadBox_->addEventListener(MessageDisplay::BTN2_CLICKED, this, &ScreenPack::onDownloadYes);
    addChild(downloadBox_);
}

void ScreenPack::flyOut() {
    if (leaving_) return;
    // Set before anything moves, so a second call returns above and taps on cards, home and
    // settings are ignored until the switch.
    leaving_ = true;
    if (auto* card = currentCard()) AnalyticsManager::track_event("pack", "opened", card->packID());
    carousel_->disable();
    carousel_->tweenOut(kFlyOut);
    pending_ = platform::DelayedCall::call(kSwitchDelay, this, &ScreenPack::openMenu);
}

void ScreenPack::openMenu() { StateManager::state<ScreenGameMenu>(); }

// Serves both message boxes. The box comes by reference so that the screen's own field is emptied,
// which makes a repeated call do nothing. The two handlers must be those the box was opened with,
// or their listeners would stay on it.
void ScreenPack::closeBox(std::shared_ptr<MessageDisplay>& box, void (ScreenPack::*no)(platform::Event&),
                          void (ScreenPack::*yes)(platform::Event&)) {
    if (!box) return;
    box->removeEventListener(MessageDisplay::BTN1_CLICKED, this, no);
    box->removeEventListener(MessageDisplay::BTN2_CLICKED, this, yes);
    if (box->parent()) removeChild(box);
    box.reset();
}

void ScreenPack::onDownloadNo(platform::Event&) {
    closeBox(downloadBox_, &ScreenPack::onDownloadNo, &ScreenPack::onDownloadYes);
    // Undoes the disable that onCardTap or onSelect made on the way to checkPack.
    carousel_->enable();
}

void ScreenPack::onDownloadYes(platform::Event&) {
    closeBox(downloadBox_, &ScreenPack::onDownloadNo, &ScreenPack::onDownloadYes);
    startDownload();
}

// Starts the first try and also each retry from the failure box. Every try makes its own pair of
// connections, which the answer handlers clear.
void ScreenPack::startDownload() {
    auto* card = currentCard();
    if (!card) return;
    std::weak_ptr<ScreenPack> weak = self<ScreenPack>();
    cardSignals_.emplace_back(card->download_signal.addOnce([weak] {
        if (auto screen = weak.lock()) screen->onDownloaded();
    }));
    cardSignals_.emplace_back(card->download_failed.addOnce([weak] {
        if (auto screen = weak.lock()) screen->onDownloadFailed();
    }));
    loadingBox_ = platform::make<LoadingDisplay>();
    addChild(loadingBox_);
    // Called last, so an answer given inside the call finds both listeners connected and the
    // loading box there to take down.
    card->download();
}

void ScreenPack::onDownloaded() {
    // Only one of the two signals has fired, so the other connection has to be dropped as well, or
    // it would still be there on the next try.
    cardSignals_.clear();
    if (loadingBox_ && loadingBox_->parent()) removeChild(loadingBox_);
    loadingBox_.reset();
    flyOut();
}

// Swaps the loading box for a question. The carousel stays disabled meanwhile: a no enables it
// again, and a yes goes back to startDownload.
void ScreenPack::onDownloadFailed() {
    cardSignals_.clear();
    if (loadingBox_ && loadingBox_->parent()) removeChild(loadingBox_);
    loadingBox_.reset();
    failureBox_ = platform::make<MessageDisplay>(Lang::text("internet_error_msg"), Lang::text("internet_error_no"),
                                                 Lang::text("internet_error_yes"));
    failureBox_->addEventListener(MessageDisplay::BTN1_CLICKED, this, &ScreenPack::onFailureNo);
    failureBox_->addEventListener(MessageDisplay::BTN2_CLICKED, this, &ScreenPack::onFailureYes);
    addChild(failureBox_);
}

void ScreenPack::onFailureNo(platform::Event&) {
    closeBox(failureBox_, &ScreenPack::onFailureNo, &ScreenPack::onFailureYes);
    carousel_->enable();
}

void ScreenPack::onFailureYes(platform::Event&) {
    closeBox(failureBox_, &ScreenPack::onFailureNo, &ScreenPack::onFailureYes);
    startDownload();
}

void ScreenPack::onHome(platform::Event&) {
    // During the fly-out openMenu is already due, so a second change of state is not started.
    if (!leaving_) StateManager::state<ScreenIntro>();
}

void ScreenPack::onSettings(platform::Event&) {
    if (!leaving_) StateManager::state<ScreenSettings>();
}

// Can run at different stages: during the advert, under the slides, while a box is open or in the
// middle of a download. Parts that may not exist yet are therefore tested before use.
void ScreenPack::onDispose() {
    advertEnd_.disconnect();
    slidesClosed_.disconnect();
    cardSignals_.clear();
    // Keeps a waiting checkPack or openMenu from running after the screen has been left.
    if (pending_) pending_->kill();
    if (wired_) {
        home_->removeEventListener(platform::events::CLICK, this, &ScreenPack::onHome);
        settings_->removeEventListener(platform::events::CLICK, this, &ScreenPack::onSettings);
    }
    closeBox(downloadBox_, &ScreenPack::onDownloadNo, &ScreenPack::onDownloadYes);
    closeBox(failureBox_, &ScreenPack::onFailureNo, &ScreenPack::onFailureYes);
    for (auto& card : cards_) {
        card->removeEventListener(platform::events::CLICK, this, &ScreenPack::onCardTap);
        card->removeEventListener(platform::events::COMPLETE, this, &ScreenPack::onCardComplete);
        // The numbers 1 and 2 must match the keys used in onCardTap, or the connections stay on
        // the card.
        card->signal_select.remove({this, 1});
        card->signal_idle.remove({this, 2});
    }
    if (carousel_) {
        carousel_->cleanup();
        // Saved for the next build, which passes it to set_position. A screen left before its
        // carousel existed keeps the older value.
        Save::pack_y(carousel_->get_position());
    }
}
