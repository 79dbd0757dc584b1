/*
 * Builds the settings screen from the top down and answers its controls: three toggles, a block of
 * buttons and a carousel of pack cards. Toggles write to Save and are redrawn from it, so Save
 * holds the state and the icons follow. Cards load one after another, each COMPLETE starting the
 * next, and report resets and purchases by signal with their pack index. While the how-to, the
 * reset box or a pending unlock is up, disableAll() holds the controls until enableAll().
 * onDispose undoes the listeners and connections, even after a partial build.
 */
#include "classes/screens/settings/ScreenSettings.h"

#include <algorithm>

#include "classes/Global.h"
#include "classes/ImpactFont.h"
#include "classes/managers/AnalyticsManager.h"
#include "classes/managers/BackManager.h"
#include "classes/managers/CurrencyManager.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/screens/settings/PackSettings.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/CurrencyDisplay.h"
#include "classes/vexlo/ui/InstructionDisplay.h"
#include "classes/vexlo/ui/ScreenTitle.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "classes/vexlo/ui/buttons/ButtonSelect.h"
#include "classes/vexlo/ui/buttons/nav/AboutButton.h"
#include "classes/vexlo/ui/buttons/nav/BackButton.h"
#include "classes/vexlo/ui/buttons/nav/SettingsButton.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "platform/core/Event.h"
#include "platform/io/Device.h"
#include "platform/services/RatingPrompt.h"
#include "platform/services/ShareService.h"
#include "tesmo/display/RectSpirte.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/strond/StateManager.h"
#include "tesmo/ui/SwiperLoop.h"

namespace {

using platform::events::CLICK;

// One factor for both directions, so the shape is kept: 200 by 100 into 100 by 80 gives min(0.5,
// 0.8) = 0.5. An object with no size gives 1, which avoids a division by zero.
double fitScale(const platform::DisplayObject& obj, double w, double h) {
    if (obj.width() <= 0 || obj.height() <= 0) return 1;
    return std::min(w / obj.width(), h / obj.height());
}

const char* onOff(bool on) { return on ? "on" : "off"; }

// A device that is neither iOS nor Kindle gets the Android text, so a new device type needs its
// own case here.
std::string shareBodyKey() {
    if (Global::device == Global::DEVICE_IOS) return "share_body_ios";
    if (Global::device == Global::DEVICE_KINDLE) return "share_body_amazon";
    return "share_body_android";
}

}  // namespace

ScreenSettings::ScreenSettings() = default;

ScreenSettings::~ScreenSettings() = default;

// The saved index may not fit the present number of cards. With 5 cards, 3 stays 3, while 5 or -1
// gives 0; with no cards the result is 0 too, which is not a valid index, so the caller checks for
// an empty list first.
int ScreenSettings::startCard(int saved, int cards) { return saved >= 0 && saved < cards ? saved : 0; }

// The order matters: the progress title is placed from the music button, so the toggles come
// first, and buildCards() places the carousel from the title.
void ScreenSettings::createScreen() {
    back_btn_ = platform::make<BackButton>();
    addChild(back_btn_);
    about_btn_ = platform::make<AboutButton>();
    addChild(about_btn_);
    title_ = platform::make<ScreenTitle>(Lang::text("settings_title"));
    addChild(title_);
    settings_btn_ = platform::make<SettingsButton>();
    // The display gets the button by reference, so settings_btn_ is kept as a member; this
    // function does not add the button to the screen itself.
    currency_ = platform::make<CurrencyDisplay>(*settings_btn_);
    addChild(currency_);

    buildToggles();
    buildButtons();

    progress_title_ = platform::make<BasicText>(
        Lang::text("setting_progress"), TextInfo{.size = 30, .font = ImpactFont::fontName, .align = "left", .bold = true});
    // The button's x is its centre, so this lines the title up with its left edge: x 200 and width
    // 100 give 150.
    progress_title_->setX(music_btn_->x() - music_btn_->width() / 2);
    progress_title_->setY(music_btn_->y() + music_btn_->height() / 2 + Size::sf(10));
    addChild(progress_title_);

    buildCards();

    back_btn_->addEventListener(CLICK, this, &ScreenSettings::onBack);
    about_btn_->addEventListener(CLICK, this, &ScreenSettings::onAbout);
}

void ScreenSettings::buildToggles() {
    const double W = Size::stageWidth(), H = Size::stageHeight();
    // Centres lie 0.3 of the stage width apart and a toggle takes at most 0.25, so on a stage 1000
    // wide they stand at 200, 500 and 800 with at least 50 between them.
    auto toggle = [&](const char* key, const char* on, const char* off, double x) {
        auto btn = platform::make<ButtonSelect>(TextInfo{.txt = Lang::text(key)}, on, off);
        double scale = fitScale(*btn, 0.25 * W, 0.5 * H);
        btn->setScaleX(scale);
        btn->setScaleY(scale);
        btn->setX(x * W);
        addChild(btn);
        return btn;
    };
    music_btn_ = toggle("setting_music", "icon_music_on", "icon_music_off", 0.2);
    sound_btn_ = toggle("setting_sound", "icon_soundfx_on", "icon_soundfx_off", 0.5);
    anim_btn_ = toggle("setting_anim", "icon_animation_on", "icon_animation_off", 0.8);
    // One y, from the music button's scaled height, keeps the three centres on a line even if
    // their heights differ.
    const double y = music_btn_->height() / 2 + 0.13 * H;
    for (auto* btn : {&music_btn_, &sound_btn_, &anim_btn_}) (*btn)->setY(y);
    showToggles();
    music_btn_->addEventListener(CLICK, this, &ScreenSettings::onMusic);
    sound_btn_->addEventListener(CLICK, this, &ScreenSettings::onSound);
    anim_btn_->addEventListener(CLICK, this, &ScreenSettings::onAnim);
}

// Draws the toggles from the saved values, so it must run after a change has been written to Save.
// A volume above 0 counts as on.
void ScreenSettings::showToggles() {
    Save::music_vol() > 0 ? music_btn_->selected() : music_btn_->unselected();
    Save::sound_vol() > 0 ? sound_btn_->selected() : sound_btn_->unselected();
    Save::play_anim() ? anim_btn_->selected() : anim_btn_->unselected();
}

void ScreenSettings::buildButtons() {
    const double W = Size::stageWidth(), H = Size::stageHeight();
    auto button = [&](const char* key) {
        auto btn = platform::make<ButtonBase>(
            "btn_settings2", TextInfo{.size = 22, .font = ImpactFont::fontName, .txt = Lang::text(key)},
            "btn_settings2_down");
        btn->scale(fitScale(*btn, 0.28 * W, 0.15 * H));
        return btn;
    };
    share_btn_ = button("setting_share");
    howto_btn_ = button("setting_howto");
    support_btn_ = button("setting_support");
    const double h = share_btn_->height();
    // Rows are worked out from the bottom up, with y at a button's centre. With height 60, an
    // adjusted stage height of 700 and sf() returning its argument, the bottom row is at 650 and
    // the upper one at 580: 20 free below, 10 between the rows.
    const double bottomRow = Size::stageHeightAd() - h / 2 - Size::sf(20);
    const double upperRow = bottomRow - h - Size::sf(10);
    const std::pair<std::shared_ptr<ButtonBase>*, double> row[] = {
        {&share_btn_, 0.2}, {&howto_btn_, 0.5}, {&support_btn_, 0.8}};
    for (auto& [btn, x] : row) {
        (*btn)->setX(x * W);
        (*btn)->setY(upperRow);
        addChild(*btn);
    }
    // Where the button isn't made, rate_btn_ stays null; enableAll(), disableAll() and onDispose()
    // test for that.
    if (platform::RatingPrompt::isSupported() && Global::device != Global::DEVICE_KINDLE) {
        rate_btn_ = button("setting_rate");
        rate_btn_->setX(0.5 * W);
        rate_btn_->setY(bottomRow);
        addChild(rate_btn_);
        rate_btn_->addEventListener(CLICK, this, &ScreenSettings::onRate);
    }
    share_btn_->addEventListener(CLICK, this, &ScreenSettings::onShare);
    howto_btn_->addEventListener(CLICK, this, &ScreenSettings::onHowto);
    support_btn_->addEventListener(CLICK, this, &ScreenSettings::onSupport);
}

void ScreenSettings::buildCards() {
    const double W = Size::stageWidth(), H = Size::stageHeight();
    std::vector<std::shared_ptr<platform::Sprite>> items;
    for (std::size_t i = 0; i < PackManager::packVec.size(); ++i) {
        const auto& pack = PackManager::packVec[i];
        auto card = platform::make<PackSettings>();
        // i is the number the card later sends with signal_reset, and onResetConfirm uses it for
        // both PackManager::packVec and packVec_. The two lists must therefore keep the same
        // order.
        card->create(int(i), pack.packID(), pack.packName(), pack.androidID(), pack.packLocked(), pack.packPrice(),
                     pack.packScore(), pack.packProgress(), {0, 0, 0.5 * W, 0.3 * H});
        card->addEventListener(CLICK, this, &ScreenSettings::onCardClick);
        card->addEventListener(platform::events::COMPLETE, this, &ScreenSettings::onCardComplete);
        cardSignals_.emplace_back(card->signal_reset.add([this](int n) { onReset(n); }));
        // The purchase has already changed the balance by now, so the currency display is built
        // again to show it.
        cardSignals_.emplace_back(card->signal_buy.add([this](int) { currency_->createDisplay(); }));
        packVec_.push_back(card);
        items.push_back(card);
    }
    swiper_ = platform::make<SwiperLoop>(Size::stageWidth(), Size::stageHeight(), &Size::sf);
    swiper_->setY(progress_title_->y() + progress_title_->height());
    addChild(swiper_);
    swiper_->create(items, true);
    // Must follow create(), which gives the carousel its cards; with none there is no position to
    // set.
    if (!items.empty()) swiper_->set_position(startCard(Save::pack_y(), int(items.size())));
    loadNext();
}

// packCount_ is the index of the next card to load, and it goes up before load() runs. A card that
// completes inside load() therefore moves on to the next one instead of starting itself again.
// With 3 cards the count ends at 3 and further calls do nothing.
void ScreenSettings::loadNext() {
    if (packCount_ >= int(packVec_.size())) return;
    packVec_[std::size_t(packCount_++)]->load();
}

void ScreenSettings::onCardComplete(platform::Event&) { loadNext(); }

void ScreenSettings::onCardClick(platform::MouseEvent& e) {
    // Cards are not buttons and are not switched off by disableAll(), so enabled_ is what stops
    // their taps while a box is open.
    if (!enabled_ || !swiper_->valid_click) return;
    auto* card = e.currentTargetAs<PackSettings>();
    if (!card) return;
    // If the coins' answer arrives inside this call, the card has dropped its connection on return
    // and unlocking() is false, so the controls stay on.
    card->click(e.stageX, e.stageY);
    // An unlock still waiting has the not-enough-coins box up: the carousel, which hears the
    // whole stage, must not move under it.
    if (card->unlocking()) {
        disableAll();
        // Either answer, paid or refused, gives the controls back; the card deals with the result
        // through its own connection.
        spendAnswer_ = CurrencyManager::signal.addOnce([this](bool) {
            spendAnswer_.disconnect();
            enableAll();
        });
    }
}

// Must cover the same controls as disableAll(): one added there alone would stay dead after the
// first box closes.
void ScreenSettings::enableAll() {
    enabled_ = true;
    swiper_->enable();
    for (auto* btn : {&music_btn_, &sound_btn_, &anim_btn_}) (*btn)->enable();
    for (auto* btn : {&share_btn_, &howto_btn_, &support_btn_, &rate_btn_})
        if (*btn) (*btn)->enable();
    back_btn_->enable();
    about_btn_->enable();
}

void ScreenSettings::disableAll() {
    enabled_ = false;
    swiper_->disable();
    for (auto* btn : {&music_btn_, &sound_btn_, &anim_btn_}) (*btn)->disable();
    for (auto* btn : {&share_btn_, &howto_btn_, &support_btn_, &rate_btn_})
        if (*btn) (*btn)->disable();
    back_btn_->disable();
    about_btn_->disable();
}

void ScreenSettings::onMusic(platform::Event&) {
    // Switches between 0 and 1, so a level in between is not restored: 0.4 goes to 0, and the next
    // tap gives 1. The lines below read the saved value back, so the sound, the icon and the event
    // report the new state.
    Save::music_vol(Save::music_vol() > 0 ? 0 : 1);
    SoundManager::updateMusicVolume(Save::music_vol());
    showToggles();
    AnalyticsManager::track_event("music", "clicked", onOff(Save::music_vol() > 0));
}

void ScreenSettings::onSound(platform::Event&) {
    Save::sound_vol(Save::sound_vol() > 0 ? 0 : 1);
    SoundManager::updateSndVolume(Save::sound_vol());
    showToggles();
    AnalyticsManager::track_event("sound", "clicked", onOff(Save::sound_vol() > 0));
}

void ScreenSettings::onAnim(platform::Event&) {
    Save::play_anim(!Save::play_anim());
    showToggles();
    AnalyticsManager::track_event("animation", "clicked", onOff(Save::play_anim()));
}

void ScreenSettings::onShare(platform::Event&) {
    // bg_sprite_ doubles as the sign that a share is open, so a second tap does nothing until
    // onShareClosed() clears it.
    if (!platform::ShareService::isSupported() || !platform::ShareService::isShareAvailable() || bg_sprite_) return;
    AnalyticsManager::track_event("share", "clicked", "settings");
    bg_sprite_ = platform::make<RectSpirte>(
        platform::Rectangle{0, 0, double(Size::stageWidth()), double(Size::stageHeight())}, 0x000000, 0.3);
    addChild(bg_sprite_);
    // Connected before share(), so a result given during that call still removes the shade.
    shareResult_ = platform::ShareService::result.add([this](const std::string&) { onShareClosed(); });
    // Turns stage positions into the units passed to share(): at 264 dpi the divisor is 2, so a
    // button at x 300 is passed as 150. The point is the button's centre across and its top edge
    // down.
    const double units = platform::device().dpi() / 132;
    platform::Rectangle b = share_btn_->getBounds(this);
    platform::ShareService::share(Lang::text("share_subject"), Lang::text(shareBodyKey()), share_btn_->x() / units,
                                  b.y / units);
}

// Runs for whatever result the service gives, since the shade has to go in each case.
// Disconnecting first keeps results of later shares away until onShare() connects again.
void ScreenSettings::onShareClosed() {
    shareResult_.disconnect();
    if (bg_sprite_) removeChild(bg_sprite_);
    bg_sprite_.reset();
}

void ScreenSettings::onHowto(platform::Event&) {
    // instructions_ is also the test for an open how-to; onHowtoClosed() empties it so that the
    // button works again.
    if (instructions_) return;
    disableAll();
    instructions_ = platform::make<InstructionDisplay>();
    howtoClosed_ = instructions_->signal.add([this] { onHowtoClosed(); });
    addChild(instructions_);
}

void ScreenSettings::onHowtoClosed() {
    howtoClosed_.disconnect();
    instructions_.reset();
    enableAll();
}

void ScreenSettings::onSupport(platform::Event&) {
    // Removed first, so a second tap before the screen changes can't ask for the new state again.
    support_btn_->removeEventListener(CLICK, this, &ScreenSettings::onSupport);
    StateManager::state("ScreenSupport");
}

void ScreenSettings::onRate(platform::Event&) {
    if (!platform::RatingPrompt::isSupported()) return;
    platform::RatingPrompt::show(Lang::text("rate_title"), Lang::text("rate_msg"));
    // Written once the prompt has been asked for; the player's choice is not looked at here.
    Save::rate(false);
}

void ScreenSettings::onAbout(platform::Event&) { StateManager::state("ScreenAbout"); }

void ScreenSettings::onBack(platform::Event&) {
    // Settings always has a screen behind it; a start straight here falls back to the packs.
    if (BackManager::page())
        StateManager::goBack();
    else
        StateManager::state("ScreenPack");
}

void ScreenSettings::onReset(int packNum) {
    // One box at a time, and the number is checked here because onResetConfirm() later indexes
    // packVec_ with it unchecked. With 4 cards, 0 to 3 pass.
    if (reset_message_ || packNum < 0 || std::size_t(packNum) >= packVec_.size()) return;
    reset_num_ = packNum;
    disableAll();
    reset_message_ = platform::make<MessageDisplay>(Lang::text("reset_warning"), Lang::text("reset_cancel"),
                                                    Lang::text("reset_confirm"));
    reset_message_->addEventListener(MessageDisplay::BTN1_CLICKED, this, &ScreenSettings::onResetCancel);
    reset_message_->addEventListener(MessageDisplay::BTN2_CLICKED, this, &ScreenSettings::onResetConfirm);
    addChild(reset_message_);
}

// Shared by both answers and by onDispose(), so it must accept that no box is open. Emptying
// reset_message_ is what allows the next onReset().
void ScreenSettings::closeResetBox() {
    if (!reset_message_) return;
    reset_message_->removeEventListener(MessageDisplay::BTN1_CLICKED, this, &ScreenSettings::onResetCancel);
    reset_message_->removeEventListener(MessageDisplay::BTN2_CLICKED, this, &ScreenSettings::onResetConfirm);
    removeChild(reset_message_);
    reset_message_.reset();
}

void ScreenSettings::onResetCancel(platform::Event&) {
    closeResetBox();
    enableAll();
}

void ScreenSettings::onResetConfirm(platform::Event&) {
    closeResetBox();
    const auto n = std::size_t(reset_num_);
    // Guards the pack list alone; the card's index was checked in onReset(). The pack is reset
    // before updateSave(), so the save holds the new state.
    if (n < PackManager::packVec.size()) {
        auto& pack = PackManager::packVec[n];
        pack.reset_pack();
        PackManager::updateSave();
        AnalyticsManager::track_event("pack", "reset", pack.packName());
    }
    currency_->createDisplay();
    // This is the card's own reset_pack(): it shows "0" as the fund and turns to the front, and
    // does not touch the stored pack.
    packVec_[n]->reset_pack();
    enableAll();
}

void ScreenSettings::onDispose() {
    // A build cut short by a fault leaves some controls unmade.
    auto off = [this](const auto& btn, void (ScreenSettings::*method)(platform::Event&)) {
        if (btn) btn->removeEventListener(CLICK, this, method);
    };
    // An open box goes first, so its buttons can no longer reach this screen.
    closeResetBox();
    off(back_btn_, &ScreenSettings::onBack);
    off(about_btn_, &ScreenSettings::onAbout);
    off(music_btn_, &ScreenSettings::onMusic);
    off(sound_btn_, &ScreenSettings::onSound);
    off(anim_btn_, &ScreenSettings::onAnim);
    off(share_btn_, &ScreenSettings::onShare);
    off(howto_btn_, &ScreenSettings::onHowto);
    off(support_btn_, &ScreenSettings::onSupport);
    off(rate_btn_, &ScreenSettings::onRate);
    for (auto& card : packVec_) {
        card->removeEventListener(CLICK, this, &ScreenSettings::onCardClick);
        card->removeEventListener(platform::events::COMPLETE, this, &ScreenSettings::onCardComplete);
    }
    // These and the connections below run callbacks that hold a bare this. The share and coin
    // signals are static and outlast the screen, so a late result must find nothing connected.
    cardSignals_.clear();
    howtoClosed_.disconnect();
    shareResult_.disconnect();
    spendAnswer_.disconnect();
    // The carousel is made late in the build, so it may be null here.
    if (swiper_) swiper_->cleanup();
}
