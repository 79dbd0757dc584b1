/*
 * Lays out a two-sided pack card and runs its taps, coin unlock and reset. create() must come
 * before load(), which starts a chain: onFront begins the back's picture, and onBack finishes the
 * card and dispatches COMPLETE. side_ and flip_block_ decide what a tap does; it does nothing
 * while the card loads, turns or waits for coins. Answers from the loaders, the flip and
 * CurrencyManager arrive through connections that onDispose cuts.
 */
#include "classes/screens/settings/PackSettings.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "classes/Embed.h"
#include "classes/ImpactFont.h"
#include "classes/managers/AnalyticsManager.h"
#include "classes/managers/CurrencyManager.h"
#include "classes/managers/Lang.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "classes/vexlo/ui/message/LoadingSpin.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "tesmo/bitmap/BitmapFlip.h"
#include "tesmo/mobile/updates/BitmapFile.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/ui/fitArea.h"
#include "tesmo/utils/wholeHalf.h"

namespace {

// Scales the object to fit a box and centres it on (cx, cy) of its parent.
void fitCentred(platform::DisplayObject& obj, double w, double h, double cx, double cy) {
    fitArea(obj, {0, 0, w, h});
    // Measured after scaling and in the parent's coordinates, so obj must already have a parent.
    // It works wherever the object's origin lies: a box from 10 to 50 has its centre at 30, so
    // with cx 0 the object moves by -30.
    platform::Rectangle b = obj.getBounds(obj.parent());
    obj.setX(obj.x() + std::floor(cx - (b.x + b.width / 2)));
    obj.setY(obj.y() + std::floor(cy - (b.y + b.height / 2)));
}

}  // namespace

PackSettings::PackSettings() = default;

// Defined here, where BitmapFile is complete: the header just declares it, and a unique_ptr can't
// destroy an incomplete type.
PackSettings::~PackSettings() = default;

void PackSettings::create(int packNum, const std::string& packID, const std::string& packName,
                          const std::string& androidID, const std::string& packLocked, const std::string& packPrice,
                          int packPrize, int packComplete, platform::Rectangle packRect) {
    packNum_ = packNum;
    packID_ = packID;
    packName_ = packName;
    androidID_ = androidID;
    packLocked_ = packLocked;
    packPrice_ = packPrice;
    packPrize_ = packPrize;
    packComplete_ = packComplete;

    placeholder_ = Embed::getAssetAsSprite("loading_card", Embed::TOP_L);
    fitArea(*placeholder_, {0, 0, packRect.width, packRect.height});
    cardW_ = placeholder_->width();
    cardH_ = placeholder_->height();
    placeholder_->setX(wholeHalf(-cardW_));
    placeholder_->setY(0);
    addChild(placeholder_);
    spinner_ = platform::make<LoadingSpin>();
    spinner_->setY(std::floor(0.55 * cardH_));
    addChild(spinner_);

    front_ = platform::make<platform::Sprite>();
    label_ = Embed::getAssetAsSprite("pack_label", Embed::TOP_L);
    if (label_->width() > 0) {
        double scale = 0.8 * cardW_ / label_->width();
        label_->setScaleX(scale);
        label_->setScaleY(scale);
    }
    // The gap at the label's sides is used below it too: on a card 200 wide the label is 160 and
    // the margin 20.
    const double margin = (cardW_ - label_->width()) / 2;
    label_->setX(wholeHalf(-label_->width()));
    label_->setY(std::floor(cardH_ - margin - label_->height()));
    front_->addChild(label_);
    fundTxt_ = platform::make<CurrencyText>(std::to_string(packPrize_),
                                            TextInfo{.size = 30, .font = ImpactFont::fontName}, "pound");
    front_->addChild(fundTxt_);
    fitCentred(*fundTxt_, 0.8 * label_->width(), 0.8 * label_->height(), label_->x() + label_->width() / 2,
               label_->y() + label_->height() / 2);
}

void PackSettings::load() {
    if (frontFile_) return;
    frontFile_ = std::make_unique<BitmapFile>();
    frontDone_ = frontFile_->signal.addOnce([this](std::shared_ptr<platform::BitmapData> data) { onFront(std::move(data)); });
    frontFile_->load("vexlos/cards/" + packID_ + ".png");
}

std::shared_ptr<platform::Bitmap> PackSettings::sidePicture(const std::shared_ptr<platform::BitmapData>& data) const {
    // A missing or empty picture gives null; the callers then leave that side without one and
    // carry on.
    if (!data || data->width() <= 0 || data->height() <= 0) return nullptr;
    auto picture = platform::make<platform::Bitmap>(data);
    picture->setSmoothing(true);
    picture->setScaleX(cardW_ / data->width());
    picture->setScaleY(cardH_ / data->height());
    picture->setX(wholeHalf(-cardW_));
    return picture;
}

void PackSettings::onFront(std::shared_ptr<platform::BitmapData> data) {
    if (auto picture = sidePicture(data)) front_->addChildAt(picture, 0);
    addChild(front_);
    back_ = platform::make<platform::Sprite>();
    back_->setVisible(false);
    addChild(back_);
    backFile_ = std::make_unique<BitmapFile>();
    backDone_ = backFile_->signal.addOnce([this](std::shared_ptr<platform::BitmapData> d) { onBack(std::move(d)); });
    backFile_->load("vexlos/cards/" + packID_ + "_back.png");
}

void PackSettings::onBack(std::shared_ptr<platform::BitmapData> data) {
    if (auto picture = sidePicture(data)) back_->addChild(picture);
    buy_button_ = platform::make<ButtonBase>("btn_play_pack", std::nullopt, "btn_play_pack_down");
    // Taken before scaling, because the label is a child of the button and labelButton() fits it
    // in these unscaled units.
    btnW_ = buy_button_->width();
    btnH_ = buy_button_->height();
    // The smaller ratio keeps the button's shape within both limits: 300 by 90 on a card of 200 by
    // 240 gives min(0.4, 0.8) = 0.4.
    if (btnW_ > 0 && btnH_ > 0) buy_button_->scale(std::min(0.6 * cardW_ / btnW_, 0.3 * cardH_ / btnH_));
    buy_button_->setY(std::floor(0.75 * cardH_));
    back_->addChild(buy_button_);
    labelButton();
    removeChild(placeholder_);
    removeChild(spinner_);
    side_ = Side::Front;
    dispatchEvent(platform::events::COMPLETE);
}

// Runs again after an unlock, so the old label goes first. "1" means locked and shows the price;
// another value, the empty default included, shows the reset text.
void PackSettings::labelButton() {
    if (btn_label_) buy_button_->removeChild(btn_label_);
    showsPrice_ = packLocked_ == "1";
    const TextInfo style{.size = 20, .font = ImpactFont::fontName};
    if (showsPrice_)
        btn_label_ = platform::make<CurrencyText>(packPrice_, style, "coin");
    else
        btn_label_ = platform::make<BasicText>(Lang::text("reset"), style);
    buy_button_->addChild(btn_label_);
    fitCentred(*btn_label_, 0.6 * btnW_, 0.8 * btnH_, 0, 0);
}

void PackSettings::click(double stageX, double stageY) {
    if (side_ == Side::Loading || flip_block_) return;
    if (side_ == Side::Front) {
        flipTo(Side::Back);
        return;
    }
    // The button is found by position, taking half its drawn size either side of its centre:
    // centre 300 and width 120 accept 240 to 360. A tap elsewhere turns the card back.
    platform::Point centre = buy_button_->localToGlobal({0, 0});
    platform::Rectangle shown = buy_button_->getBounds(stage());
    bool onButton = std::abs(stageX - centre.x) <= shown.width / 2 && std::abs(stageY - centre.y) <= shown.height / 2;
    if (!onButton) {
        flipTo(Side::Front);
        return;
    }
    if (packLocked_ != "1") {
        signal_reset.dispatch(packNum_);
        return;
    }
    // Blocks further taps until onSpend, so one unlock isn't asked for twice. Connecting before
    // spend() means an answer given inside that call is heard.
    flip_block_ = true;
    spendAnswer_ = CurrencyManager::signal.addOnce([this](bool paid) { onSpend(paid); });
    CurrencyManager::spend(std::max(0, readPrice()), stage());
}

// Reads the leading number, so "250 x" gives 250. Text that doesn't start with a number, or one
// too large for int, gives 0 instead of throwing.
int PackSettings::readPrice() const {
    try {
        return std::stoi(packPrice_);
    } catch (const std::exception&) {
        return 0;
    }
}

void PackSettings::onSpend(bool paid) {
    spendAnswer_.disconnect();
    if (!paid) {
        flip_block_ = false;
        return;
    }
    // Must change before labelButton(), which picks the button's text from it.
    packLocked_.assign(1, '0');
    SoundManager::playSFX(SoundManager::pyramid_star_box, false);
    if (packNum_ >= 0 && std::size_t(packNum_) < PackManager::packVec.size()) {
        PackManager::packVec[std::size_t(packNum_)].buyPack();
        PackManager::updateSave();
    }
    AnalyticsManager::track_event("pack", "bought settings", packName_);
    // Cleared before flipTo(), which sets it again until the turn ends; clearing it afterwards
    // would let taps in mid-turn.
    flip_block_ = false;
    flipTo(Side::Front);
    labelButton();
    signal_buy.dispatch(readPrice());
}

void PackSettings::reset_pack() {
    packPrize_ = 0;
    fundTxt_->updateText("0", TextInfo{.size = 30, .font = ImpactFont::fontName});
    fitCentred(*fundTxt_, 0.8 * label_->width(), 0.8 * label_->height(), label_->x() + label_->width() / 2,
               label_->y() + label_->height() / 2);
    if (side_ == Side::Back) flipTo(Side::Front);
}

// Does nothing while loading, when that side is already up, or during a turn. side_ changes at the
// start, so mid-turn it names the side being turned to.
void PackSettings::flipTo(Side side) {
    if (side_ == Side::Loading || side_ == side || flip_) return;
    auto& shown = side_ == Side::Front ? front_ : back_;
    auto& next = side == Side::Front ? front_ : back_;
    flip_ = platform::make<BitmapFlip>();
    addChild(flip_);
    flip_->flip_movieclip(*shown, *next, wholeHalf(-cardW_), 0);
    shown->setVisible(false);
    next->setVisible(false);
    flip_block_ = true;
    side_ = side;
    flipDone_ = flip_->signal.addOnce([this] {
        (side_ == Side::Front ? front_ : back_)->setVisible(true);
        // The flip is done with its own dispatch; it leaves the card on a later frame.
        auto done = flip_;
        // An empty flip_ lets flipTo() run again, while done keeps the object alive for the rest
        // of this callback.
        flip_.reset();
        done->setVisible(false);
        // The weak pointer leaves ownership alone: if the flip has gone by then, the task finds
        // nothing to remove.
        platform::runtime().post([weak = std::weak_ptr<BitmapFlip>(done)] {
            if (auto f = weak.lock(); f && f->parent()) f->parent()->removeChild(f.get());
        });
        flip_block_ = false;
    });
}

void PackSettings::onDispose() {
    // The callbacks hold a bare this, and CurrencyManager::signal is static, so a late answer must
    // find nothing connected.
    frontDone_.disconnect();
    backDone_.disconnect();
    flipDone_.disconnect();
    spendAnswer_.disconnect();
    frontFile_.reset();
    backFile_.reset();
}
