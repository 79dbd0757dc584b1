/*
 * Builds and runs the closing screen of a pack: title, prize total, share and leaderboard buttons,
 * and the buttons that finish or reset the pack. createScreen() lays everything out from the top
 * down, submits the score and starts loading the host clip, which host_loaded() scales and raises,
 * with confetti after the rise. The pack is looked up through PackManager each time it is needed,
 * and the layout still works without one. Most taps end in a StateManager switch, while sharing
 * and the leaderboard leave the screen in place. release() cuts listeners, tweens, the share
 * result and the pending load when the screen is disposed.
 */
#include "classes/screens/game/ScreenGameEnd.h"

#include <algorithm>
#include <cmath>

#include "classes/Embed.h"
#include "classes/ImpactFont.h"
#include "classes/Global.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/managers/scores/GameManager.h"
#include "classes/screens/ScreenPack.h"
#include "classes/screens/game/ScreenGameMenu.h"
#include "classes/screens/settings/ScreenSettings.h"
#include "classes/vexlo/confetti/ConfettiManager.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "classes/vexlo/ui/buttons/nav/BackButton.h"
#include "classes/vexlo/ui/buttons/nav/SettingsButton.h"
#include "classes/vexlo/ui/message/SignInPrompt.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Event.h"
#include "platform/io/Device.h"
#include "platform/services/ShareService.h"
#include "platform/tween/DisplayTween.h"
#include "tesmo/display/RectSpirte.h"
#include "tesmo/mobile/updates/LoaderEvents.h"
#include "tesmo/mobile/updates/SWFUpdate.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/strond/StateManager.h"
#include "tesmo/ui/fitArea.h"

using namespace platform;

namespace {

// Null when the current number is outside packVec, so every caller has to test it. The pointer
// leads into the vector itself and is good only until packVec changes, so fetch it again rather
// than store it.
PackInstance* thePack() {
    const int n = PackManager::currentPackNum;
    if (n < 0 || n >= static_cast<int>(PackManager::packVec.size())) return nullptr;
    return &PackManager::packVec[static_cast<std::size_t>(n)];
}

// Android's text is also the fallback for any device that is neither iOS nor Kindle.
const char* shareKey() {
    if (Global::device == Global::DEVICE_IOS) return "share_complete_ios";
    if (Global::device == Global::DEVICE_KINDLE) return "share_complete_amazon";
    return "share_complete_android";
}

}  // namespace

const char* ScreenGameEnd::musicFor(bool topLayerWon) {
    return topLayerWon ? SoundManager::end_music_win : SoundManager::end_music_lose;
}

ScreenGameEnd::ScreenGameEnd() = default;

// After release() the list is already empty; this loop matters for a screen destroyed without
// being disposed.
ScreenGameEnd::~ScreenGameEnd() {
    for (auto& t : tweens_) t->kill();
}

std::shared_ptr<ButtonBase> ScreenGameEnd::wideButton(const std::string& label, const char* name) {
    // The label fits inside the picture, so the button's width is the picture's.
    const double picture = make<ButtonBase>("btn_next_norm")->width();
    // The probe measures the label at size 30 and shrinks it in proportion when it is wider than
    // 85% of the picture. With a picture 300 wide and a label of 400, the size is floor(30 * 255 /
    // 400) = 19. It never goes below 8, so a very long label can still overrun.
    double size = 30;
    BasicText probe(label, TextInfo{.size = size, .font = ImpactFont::fontName});
    if (probe.textWidth() > 0.85 * picture) size = std::max(8.0, std::floor(size * 0.85 * picture / probe.textWidth()));
    auto btn = make<ButtonBase>("btn_next_norm", TextInfo{.size = size, .font = ImpactFont::fontName, .txt = label},
                                "btn_next_down");
    // Scaled last, label and picture together, to 40% of the stage width. The test avoids dividing
    // by zero when the picture has no width.
    if (btn->width() > 0) btn->scale(0.4 * Size::stageWidth() / btn->width());
    btn->enable();
    btn->setName(name);
    return btn;
}

// Only the width is matched to side; the height follows from the picture's own shape.
std::shared_ptr<ButtonBase> ScreenGameEnd::squareButton(const char* norm, const char* down, const char* name,
                                                        double side) {
    auto btn = make<ButtonBase>(norm, std::nullopt, down);
    if (btn->width() > 0) btn->scale(side / btn->width());
    btn->enable();
    btn->setName(name);
    return btn;
}

void ScreenGameEnd::createScreen() {
    const double w = Size::stageWidth(), h = Size::stageHeight(), had = Size::stageHeightAd();
    PackInstance* pack = thePack();

    back_ = make<BackButton>();
    back_->setName("btn_back");
    back_->addEventListener(events::CLICK, this, &ScreenGameEnd::on_back);
    addChild(back_);
    settings_ = make<SettingsButton>();
    settings_->setName("btn_settings");
    settings_->addEventListener(events::CLICK, this, &ScreenGameEnd::on_settings);
    addChild(settings_);

    // Any score from 0 up on the last level counts as won, so a win worth nothing still gets the
    // winning music. Without a pack the losing music plays.
    bool topWon = pack && pack->getPyramid().getScore(PyramidInstance::LEVELS - 1) >= 0;
    SoundManager::stopMusic();
    SoundManager::playMusic(musicFor(topWon), false);
    SoundManager::playSFX(SoundManager::crowd_win_5, false);

    // The title, a black copy under a white one.
    const std::string title = Lang::text("game_end");
    // Black is added before white, so it lies underneath, and white is shifted down by Size::sf(1)
    // to leave a dark edge showing.
    auto black = make<BasicText>(title, TextInfo{.size = 50, .color = 0x000000u, .font = ImpactFont::fontName, .maxWidth = 0.9 * w});
    auto white = make<BasicText>(title, TextInfo{.size = 50, .font = ImpactFont::fontName, .maxWidth = 0.9 * w});
    white->setName("game_end");
    black->setX(std::trunc((w - black->width()) / 2));
    black->setY(std::trunc(0.1 * h));
    white->setX(black->x());
    white->setY(black->y() + Size::sf(1));
    addChild(black);
    addChild(white);

    // The prize bar.
    const double bw = 0.5 * w, bh = 0.1 * h;
    // Measured from the title's real height, so a taller title pushes down the bar and the two
    // buttons beside it.
    const double by = white->y() + white->height() + Size::sf(20);
    auto bar = Embed::getAssetAsSprite9Grid("prize_fund_bar", {0, 0, bw, bh});
    bar->setX(std::trunc((w - bw) / 2));
    bar->setY(by);
    addChild(bar);
    prize_ = make<CurrencyText>(std::to_string(pack ? pack->packScore() : 0),
                                TextInfo{.size = 35, .font = ImpactFont::fontName}, "pound");
    prize_->field()->setName("prize_fund");
    // Fitting can change the size, so it has to come before the centring below, which reads the
    // width and height.
    fitArea(*prize_, {0, 0, 0.9 * bw, 0.8 * bh});
    prize_->setX(bar->x() + (bw - prize_->width()) / 2);
    prize_->setY(by + (bh - prize_->height()) / 2);
    addChild(prize_);

    // Share and leaderboard, level with the bar.
    const double side = 0.1 * h;
    share_ = squareButton("btn_share_norm", "btn_share_down", "btn_share", side);
    // Buttons stand on their centres.
    share_->setX(0.14 * w);
    share_->setY(by + bh / 2);
    share_->addEventListener(events::CLICK, this, &ScreenGameEnd::on_share);
    addChild(share_);
    // board_ stays null where the games service is unsupported, which is why release() tests each
    // button.
    if (GameManager::isSupported()) {
        board_ = squareButton("btn_leaderboard_norm", "btn_leaderboard_down", "btn_leaderboard", side);
        board_->setX(0.86 * w);
        board_->setY(by + bh / 2);
        board_->addEventListener(events::CLICK, this, &ScreenGameEnd::on_board);
        addChild(board_);
    }

    // Finish on the right, Reset Pack on the left, rising from below the stage.
    finish_ = wideButton(Lang::text("game_finish"), "btn_finish");
    reset_ = wideButton(Lang::text("game_reset"), "btn_reset");
    // On a stage 640 wide each button is 256 wide: Finish is centred at 640 - 32 - 128 = 480 and
    // Reset at 32 + 128 = 160, leaving a gap of 64 between them.
    finish_->setX(w - 0.05 * w - finish_->width() / 2);
    reset_->setX(0.05 * w + reset_->width() / 2);
    for (auto& b : {finish_, reset_}) {
        // The centre starts one full button height below the stage, so the top edge is half a
        // height out of sight.
        b->setY(h + b->height());
        addChild(b);
    }
    finish_->addEventListener(events::CLICK, this, &ScreenGameEnd::on_finish);
    reset_->addEventListener(events::CLICK, this, &ScreenGameEnd::on_reset);
    tweens_.push_back(Tween::to(reset_, RISE_S, {{"y", had - Size::sf(10) - reset_->height() / 2}},
                                {.ease = ease::backOut, .delay = RESET_RISE_DELAY_S}));
    tweens_.push_back(Tween::to(finish_, RISE_S, {{"y", had - Size::sf(10) - finish_->height() / 2}},
                                {.ease = ease::backOut, .delay = FINISH_RISE_DELAY_S}));

    // Sent whether or not the player is signed in: the games service drops it when not.
    if (pack) GameManager::submit_score(pack->packID(), pack->packScore());

    // The callback holds a bare this, so the load must not outlive the screen; release() abandons
    // it.
    clipLoad_.start("anim/MrZibboFinish", Save::play_anim(), [this](std::shared_ptr<MovieClip> c) { host_loaded(std::move(c)); });
}

void ScreenGameEnd::host_loaded(std::shared_ptr<MovieClip> clip) {
    const double w = Size::stageWidth(), h = Size::stageHeight(), had = Size::stageHeightAd();
    host_ = clip;
    if (clip->height() > 0) {
        // Multiplies whatever scale the clip came with, so that it ends up 70% of the stage high.
        // On a stage 960 high, a clip of 480 gets s = 672 / 480 = 1.4.
        double s = 0.7 * h / clip->height();
        clip->setScaleX(clip->scaleX() * s);
        clip->setScaleY(clip->scaleY() * s);
    }
    clip->setX(std::trunc((w - clip->width()) / 2));
    clip->setY(had);
    // With animations off the clip rests on its last frame, but it still rises and the confetti
    // still follows.
    if (Save::play_anim())
        clip->gotoAndPlay(1);
    else {
        clip->gotoAndStop(clip->totalFrames());
        clip->stopAll();
    }
    // Index 0 puts the host behind the buttons and text already added. The confetti later takes
    // index 0 in turn and so falls behind the host.
    addChildAt(clip, 0);
    // A weak pointer, because the screen keeps the tween in tweens_ and a shared one in its
    // callback could keep the screen alive through itself.
    std::weak_ptr<ScreenGameEnd> weak = self<ScreenGameEnd>();
    tweens_.push_back(Tween::to(clip, HOST_RISE_S, {{"y", had - 0.8 * clip->height()}}, {.onComplete = [weak] {
                                    auto me = weak.lock();
                                    // A disposed screen may still be held elsewhere, so being
                                    // alive is not enough; released_ is tested too.
                                    if (!me || me->released_) return;
                                    me->confetti_ = make<ConfettiManager>();
                                    me->confetti_->create({0, 0, double(Size::stageWidth()), double(Size::stageHeight())});
                                    me->addChildAt(me->confetti_, 0);
                                    me->confetti_->start();
                                }}));
}

// Called first by both handlers, so a second tap during the switch can't also reset the pack or
// switch again. Back and Settings are left active.
void ScreenGameEnd::stopButtons() {
    for (auto& b : {finish_, reset_}) {
        b->removeListenersOf(this);
        b->setMouseEnabled(false);
    }
}

void ScreenGameEnd::on_finish(Event&) {
    stopButtons();
    // Set before the switch so that the new pack screen can find it; on_reset() leaves the flag
    // alone.
    ScreenPack::rate = true;
    StateManager::state<ScreenPack>();
}

void ScreenGameEnd::on_reset(Event&) {
    stopButtons();
    // The reset has to come before updateSave(), or the old scores would be what is saved.
    if (PackInstance* pack = thePack()) pack->reset_pack();
    PackManager::updateSave();
    StateManager::state<ScreenPack>();
}

void ScreenGameEnd::on_share(Event&) {
    // backdrop_ doubles as the mark of a share in progress, so further taps do nothing until the
    // result clears it. The other tests come before it is created, since only a share result takes
    // it down again.
    if (backdrop_ || !ShareService::isSupported() || !ShareService::isShareAvailable()) return;
    PackInstance* pack = thePack();
    if (!pack) return;
    backdrop_ = make<RectSpirte>(Rectangle{0, 0, double(Size::stageWidth()), double(Size::stageHeight())}, 0x000000, 0.3);
    addChild(backdrop_);
    std::weak_ptr<ScreenGameEnd> weak = self<ScreenGameEnd>();
    // Connected before share() is called, so a result sent straight away is not missed.
    shareEnd_ = ShareService::result.addOnce([weak](const std::string&) {
        auto me = weak.lock();
        if (!me || !me->backdrop_) return;
        if (me->backdrop_->parent() == me.get()) me->removeChild(me->backdrop_);
        me->backdrop_.reset();
    });
    // Converts stage positions to the units handed to share(): at 264 dpi units is 2, so an x of
    // 300 becomes 150. The minimum of 1 keeps a reported dpi of 0 from causing a division by zero.
    const double units = std::max(1.0, device().dpi()) / 132;
    // Bounds are taken in this screen's coordinates; the point passed on is the middle of the
    // button's top edge.
    auto b = share_->getBounds(this);
    ShareService::share(Lang::text("share_subject"),
                        ScreenGameMenu::shareText(Lang::text(shareKey()), pack->packName(), pack->packScore()),
                        (b.x + b.width / 2) / units, b.y / units);
}

void ScreenGameEnd::on_board(Event&) {
    if (GameManager::isSignedIn())
        GameManager::show_scoreboard(PackManager::currentPackName());
    else
        SignInPrompt::open(*this);
}

void ScreenGameEnd::on_back(Event&) { StateManager::state<ScreenGameMenu>(); }

void ScreenGameEnd::on_settings(Event&) { StateManager::state<ScreenSettings>(); }

// Runs its body once, however often it is called. The casts give buttons of different classes one
// common type for the loop, and the null test also covers a screen released before createScreen()
// built them.
void ScreenGameEnd::release() {
    if (released_) return;
    released_ = true;
    for (DisplayObject* b : {static_cast<DisplayObject*>(back_.get()), static_cast<DisplayObject*>(settings_.get()),
                             static_cast<DisplayObject*>(finish_.get()), static_cast<DisplayObject*>(reset_.get()),
                             static_cast<DisplayObject*>(share_.get()), static_cast<DisplayObject*>(board_.get())})
        if (b) b->removeListenersOf(this);
    for (auto& t : tweens_) t->kill();
    tweens_.clear();
    shareEnd_.disconnect();
    clipLoad_.abandon();
}

void ScreenGameEnd::onDispose() { release(); }
