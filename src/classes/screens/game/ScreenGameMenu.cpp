/*
 * Builds the current pack's menu, turns a picked page into the pack manager's current round and
 * level, and flies everything out before the next screen takes over. createScreen places the fixed
 * parts and ends with the banner load; bannerLoaded then sizes the banner, and setupRounds fits
 * the pages between it and the prize bar, so no page exists before the loader has answered. next_
 * is the shared latch: empty while the menu is live, and once tween_out fills it, page choices,
 * sharing and the leaderboard are ignored until switchScreen hands the name to the state manager.
 */
#include "classes/screens/game/ScreenGameMenu.h"

#include <algorithm>
#include <cmath>

#include "classes/Embed.h"
#include "classes/Global.h"
#include "classes/ImpactFont.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Size.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/managers/scores/GameManager.h"
#include "classes/screens/ScreenPack.h"
#include "classes/screens/game/ScreenGame.h"
#include "classes/screens/game/ScreenGamePyramid.h"
#include "classes/screens/game/ScreenPyramidMenu.h"
#include "classes/screens/game/ScreenRoundMenu.h"
#include "classes/screens/settings/ScreenSettings.h"
#include "classes/vexlo/ui/CurrencyDisplay.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "classes/vexlo/ui/buttons/nav/BackButton.h"
#include "classes/vexlo/ui/buttons/nav/SettingsButton.h"
#include "classes/vexlo/ui/message/SignInPrompt.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Event.h"
#include "platform/io/Device.h"
#include "platform/services/ShareService.h"
#include "platform/tween/DisplayTween.h"
#include "platform/tween/Ease.h"
#include "tesmo/bitmap/bitmapDispose.h"
#include "tesmo/display/RectSpirte.h"
#include "tesmo/mobile/updates/BitmapFile.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/strond/StateManager.h"
#include "tesmo/ui/SwiperLoop.h"
#include "tesmo/ui/fitArea.h"

namespace {

constexpr double kSlideIn = 0.5;
constexpr double kFlyOut = 0.5;
constexpr double kCarouselOut = 0.8;
// Counted from the start of the fly-out. It must outlast the longest exit, the carousel's 0.8, or
// parts would vanish in mid-flight.
constexpr double kSwitchDelay = 1;

// Null when the pack number is out of range, so callers must test it. The pointer leads into
// packVec itself, so fetch it anew rather than keep it.
PackInstance* currentPack() {
    const auto n = PackManager::currentPackNum;
    if (n < 0 || n >= static_cast<int>(PackManager::packVec.size())) return nullptr;
    return &PackManager::packVec[static_cast<std::size_t>(n)];
}

// Works on its own copy of the text; a marker that is not found leaves it unchanged.
std::string replaceFirst(std::string text, std::string_view what, std::string_view with) {
    if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

// Any device other than iOS and Kindle gets the Android text.
const char* sharePackKey() {
    if (Global::device == Global::DEVICE_IOS) return "share_pack_ios";
    if (Global::device == Global::DEVICE_KINDLE) return "share_pack_amazon";
    return "share_pack_android";
}

}  // namespace

ScreenGameMenu::ScreenGameMenu() = default;
ScreenGameMenu::~ScreenGameMenu() = default;

std::string ScreenGameMenu::shareText(std::string_view text, std::string_view pack_name, int prize) {
    // "[pack]" first, so a pack name holding "[x]" is not taken for the prize's place.
    std::string out = replaceFirst(std::string(text), "[pack]", "\x01");
    // With "[pack]: [x]", a pack named "A[x]" and a prize of 500, the text goes from "\x01: [x]"
    // to "\x01: 500" and ends as "A[x]: 500".
    out = replaceFirst(out, "[x]", std::to_string(prize));
    return replaceFirst(out, "\x01", pack_name);
}

void ScreenGameMenu::tween(const std::shared_ptr<platform::Sprite>& target, double seconds, const char* property,
                           double value, platform::TweenOptions options) {
    // A null target is skipped, so createScreen can pass leaderboard_ even where no such button
    // was made. The handle is kept for onDispose to kill.
    if (!target) return;
    tweens_.push_back(platform::Tween::to(target, seconds, {{property, value}}, std::move(options)));
}

void ScreenGameMenu::createScreen() {
    const double w = Size::stageWidth(), h = Size::stageHeight();
    back_ = platform::make<BackButton>();
    settings_ = platform::make<SettingsButton>();
    pill_ = platform::make<CurrencyDisplay>(*settings_);
    addChild(back_);
    addChild(settings_);
    addChild(pill_);

    // Must be raised before setupRounds creates the pages: the flag is static and may still be
    // down from an earlier menu.
    levelAvailable = true;

    const auto* pack = currentPack();
    const double barW = std::floor(w / 2), barH = std::floor(h / 10);
    bar_ = platform::make<platform::Sprite>();
    bar_->addChild(Embed::getAssetAsSprite9Grid("prize_fund_bar", {0, 0, barW, barH}));
    auto prize = platform::make<CurrencyText>(std::to_string(pack ? pack->packScore() : 0),
                                              TextInfo{.size = 35, .font = ImpactFont::fontName}, "£");
    // The text box takes 0.9 of the bar's width and 0.8 of its height; the shifts of 0.05 and 0.1
    // below leave equal margins on opposite sides.
    fitArea(*prize, {0, 0, 0.9 * barW, 0.8 * barH});
    prize->setX(prize->x() + std::floor(0.05 * barW));
    prize->setY(prize->y() + std::floor(0.1 * barH));
    bar_->addChild(prize);
    bar_->setX(std::floor((w - barW) / 2));
    bar_->setY(h);
    // Kept as a member because setupRounds measures the pages against the bar's final place, while
    // the bar itself may still be sliding.
    barRestY_ = Size::stageHeightAd() - Size::sf(20) - barH;
    addChild(bar_);

    const double side = barH;
    const double buttonY = barRestY_ + barH / 2;
    auto squareButton = [&](const char* norm, const char* down, double x) {
        auto button = platform::make<ButtonBase>(norm, std::nullopt, down);
        // A button without a width keeps its scale, since there is nothing to divide by.
        if (button->width() > 0) button->scale(side / button->width());
        button->setX(x);
        button->setY(buttonY);
        addChild(button);
        return button;
    };
    // leaderboard_ stays null where the service is not supported, so later uses test it or go
    // through tween, which does. Both buttons start beyond the side edges.
    if (GameManager::isSupported()) leaderboard_ = squareButton("btn_leaderboard_norm", "btn_leaderboard_down", w + side);
    share_ = squareButton("btn_share_norm", "btn_share_down", -side);

    back_->addEventListener(platform::events::CLICK, this, &ScreenGameMenu::onBack);
    settings_->addEventListener(platform::events::CLICK, this, &ScreenGameMenu::onSettings);
    share_->addEventListener(platform::events::CLICK, this, &ScreenGameMenu::onShare);
    if (leaderboard_) leaderboard_->addEventListener(platform::events::CLICK, this, &ScreenGameMenu::onLeaderboard);

    tween(bar_, kSlideIn, "y", barRestY_, {.ease = platform::ease::backOut});
    tween(leaderboard_, kSlideIn, "x", std::floor(0.86 * w));
    tween(share_, kSlideIn, "x", std::floor(0.14 * w));

    // Loaded last: a missing banner answers within load, and the pages stand on the bar's place.
    bannerFile_ = std::make_unique<BitmapFile>();
    auto weak = std::weak_ptr<ScreenGameMenu>(self<ScreenGameMenu>());
    // Connected before load is called, since an answer given inside load would otherwise be
    // missed.
    bannerLoad_ = bannerFile_->signal.add([weak](std::shared_ptr<platform::BitmapData> picture) {
        if (auto menu = weak.lock()) menu->bannerLoaded(picture);
    });
    bannerFile_->load("vexlos/" + PackManager::currentPackName() + "/banner/banner.png");
}

void ScreenGameMenu::bannerLoaded(const std::shared_ptr<platform::BitmapData>& picture) {
    bannerLoad_.disconnect();
    // A banner that arrives during the fly-out is dropped, so no pages are built into a menu that
    // is leaving.
    if (banner_ || !next_.empty()) return;
    banner_ = platform::make<platform::Sprite>();
    // Without a usable picture the banner stays an empty sprite, and the pages are still built
    // below it.
    if (picture && picture->width() > 0) {
        auto bitmap = platform::make<platform::Bitmap>(picture, platform::PixelSnapping::Auto, true);
        disposeOnRemoval(*bitmap);
        // One factor for both axes keeps the proportions: a 640 by 200 picture on a stage 960 wide
        // gets 1.5 and becomes 960 by 300.
        const double scale = Size::stageWidth() / static_cast<double>(picture->width());
        bitmap->setScaleX(scale);
        bitmap->setScaleY(scale);
        banner_->addChild(bitmap);
    }
    banner_->setY(-banner_->height());
    addChildAt(banner_, 0);
    tween(banner_, 1, "y", 0, {.delay = 0.5});
    setupRounds();
}

void ScreenGameMenu::setupRounds() {
    const double w = Size::stageWidth();
    const double bannerH = banner_ ? std::floor(banner_->height()) : 0;
    // With the bar at 900, a banner of 300 and Size::sf leaving numbers as they are, a page is 550
    // high. The carousel starts at 320 and so ends at 870, 30 above the bar. The floor of 1 keeps
    // the height positive on a very short stage.
    const double pageH = std::max(1.0, barRestY_ - bannerH - Size::sf(50));
    const platform::Rectangle page{0, 0, w, pageH};

    std::vector<std::shared_ptr<platform::Sprite>> pages;
    auto weak = std::weak_ptr<ScreenGameMenu>(self<ScreenGameMenu>());
    auto choice = [weak](int r, int l) {
        if (auto menu = weak.lock()) menu->roundClicked(r, l);
    };
    // In this order: each page takes the unlock flag from the one before.
    for (int r = 0; r < PackInstance::ROUNDS; ++r) {
        auto round = platform::make<ScreenRoundMenu>();
        round->create(r, page);
        pageChoices_.emplace_back(round->signal.add(choice));
        rounds_.push_back(round);
        pages.push_back(round);
    }
    pyramid_ = platform::make<ScreenPyramidMenu>();
    // The page's index is 4, yet its choice arrives as round 5, which is the number roundClicked
    // tests.
    pyramid_->create(4, page);
    pageChoices_.emplace_back(pyramid_->signal.add(choice));
    pages.push_back(pyramid_);

    carousel_ = platform::make<SwiperLoop>(Size::stageWidth(), Size::stageHeight(), &Size::sf);
    carousel_->setY(bannerH + Size::sf(20));
    addChild(carousel_);
    carousel_->create(pages, true);

    const auto* pack = currentPack();
    // Clamped to a real page, 0 to 4; without a pack the first page is shown.
    const int current = pack ? std::clamp(pack->getCurrentRound(), 0, PAGES - 1) : 0;
    // With current at 2, the carousel is set on page 1 and glides to 2. The flag is cleared here
    // so that the next menu opens straight on its page.
    if (autoSwipe && current > 0) {
        autoSwipe = false;
        carousel_->set_position(current - 1);
        carousel_->auto_swipe(current, 1);
    } else {
        carousel_->set_position(current);
    }
}

void ScreenGameMenu::roundClicked(int the_round, int level) {
    if (!next_.empty() || (carousel_ && !carousel_->valid_click)) return;
    // Stored before the fly-out starts, since these statics carry the choice to the next screen.
    PackManager::currentRoundNum = the_round;
    PackManager::currentLevelNum = level;
    SoundManager::playSFX(SoundManager::VX_SFX_Sweep1, false);
    tween_out(the_round == 5 ? ScreenGamePyramid::NAME : ScreenGame::NAME);
}

void ScreenGameMenu::tween_out(const std::string& screen) {
    // One way out: a second button pressed during the fly-out changes nothing.
    if (!next_.empty()) return;
    next_ = screen;
    const double w = Size::stageWidth(), h = Size::stageHeight();
    // Missing when the player leaves before the banner load has answered; the same goes for
    // banner_ below.
    if (carousel_) {
        carousel_->disable();
        carousel_->tweenOut(kCarouselOut);
    }
    if (banner_) tween(banner_, kFlyOut, "y", -banner_->height());
    tween(bar_, kFlyOut, "y", h, {.ease = platform::ease::backIn});
    if (leaderboard_) tween(leaderboard_, kFlyOut, "x", w + leaderboard_->width());
    if (share_) tween(share_, kFlyOut, "x", -share_->width());
    if (back_) tween(back_, kFlyOut, "y", -back_->height());
    switch_ = platform::DelayedCall::call(kSwitchDelay, this, &ScreenGameMenu::switchScreen);
}

void ScreenGameMenu::switchScreen() { StateManager::state(next_); }

void ScreenGameMenu::onBack(platform::Event&) { tween_out(ScreenPack::NAME); }

void ScreenGameMenu::onSettings(platform::Event&) { tween_out(ScreenSettings::NAME); }

void ScreenGameMenu::onShare(platform::Event&) {
    // shareBackdrop_ doubles as the mark of a share in progress. The checks come before it is
    // made, because only a share's outcome takes the dimming away again.
    if (!next_.empty() || shareBackdrop_) return;
    if (!platform::ShareService::isSupported() || !platform::ShareService::isShareAvailable()) return;
    const auto* pack = currentPack();
    if (!pack) return;
    shareBackdrop_ = platform::make<RectSpirte>(
        platform::Rectangle{0, 0, double(Size::stageWidth()), double(Size::stageHeight())}, 0x000000, 0.3);
    addChild(shareBackdrop_);
    auto weak = std::weak_ptr<ScreenGameMenu>(self<ScreenGameMenu>());
    // Connected before share is called, so that an outcome delivered at once is still heard.
    shareEnd_ = platform::ShareService::result.addOnce([weak](const std::string& outcome) {
        if (auto menu = weak.lock()) menu->onShareEnded(outcome);
    });
    // At 264 dpi units is 2, and a button at x 300 is passed as 150. The lower bound of 1 keeps a
    // reading of zero from causing a division by zero.
    const double units = std::max(1.0, platform::device().dpi()) / 132;
    platform::ShareService::share(Lang::text("share_subject"),
                                  shareText(Lang::text(sharePackKey()), pack->packName(), pack->packScore()),
                                  share_->x() / units, share_->y() / units);
}

void ScreenGameMenu::onShareEnded(const std::string&) {
    // Every outcome ends the same way: the dimming goes and sharing is possible again.
    if (shareBackdrop_) removeChild(shareBackdrop_);
    shareBackdrop_.reset();
}

void ScreenGameMenu::onLeaderboard(platform::Event&) {
    if (!next_.empty()) return;
    if (GameManager::isSignedIn()) {
        GameManager::show_scoreboard(PackManager::currentPackName());
    } else {
        SignInPrompt::open(*this);
    }
}

void ScreenGameMenu::onDispose() {
    // A build cut short by an error leaves parts unmade.
    if (back_) back_->removeEventListener(platform::events::CLICK, this, &ScreenGameMenu::onBack);
    if (settings_) settings_->removeEventListener(platform::events::CLICK, this, &ScreenGameMenu::onSettings);
    if (share_) share_->removeEventListener(platform::events::CLICK, this, &ScreenGameMenu::onShare);
    if (leaderboard_) leaderboard_->removeEventListener(platform::events::CLICK, this, &ScreenGameMenu::onLeaderboard);
    // A pending switch must die with the menu, or it would change the screen later on behalf of
    // one already left.
    if (switch_) switch_->kill();
    for (auto& t : tweens_) t->kill();
    tweens_.clear();
    // The connection is cut before the loader that holds the signal is destroyed.
    bannerLoad_.disconnect();
    bannerFile_.reset();
    shareEnd_.disconnect();
    pageChoices_.clear();
    if (carousel_) carousel_->cleanup();
}
