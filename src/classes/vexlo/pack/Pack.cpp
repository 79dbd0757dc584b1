/*
 * Builds a pack card, loads its pictures and runs its two blocking actions, turning over and
 * paying. create lays out what shows at once and must run before load, which needs the pack id and
 * the placeholder's size. Loading is a chain: load, frontLoaded, then for a locked card buildBack
 * and backLoaded, and ready at the end. click starts turn or pay, which set flipBlock_ and finish
 * later in turned or paid through a signal. Callbacks hold the card weakly, so a pending load,
 * flip, payment or download does not keep it alive.
 */
#include "classes/vexlo/pack/Pack.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "classes/Embed.h"
#include "classes/ImpactFont.h"
#include "classes/managers/AnalyticsManager.h"
#include "classes/managers/CurrencyManager.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Size.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/vexlo/pack/PackDownload.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/CurrencyDisplay.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "classes/vexlo/ui/message/LoadingSpin.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Event.h"
#include "platform/core/Stage.h"
#include "platform/tween/DisplayTween.h"
#include "tesmo/bitmap/BitmapFlip.h"
#include "tesmo/bitmap/bitmapDispose.h"
#include "tesmo/display/RectSpirte.h"
#include "tesmo/mobile/updates/BitmapFile.h"
#include "tesmo/sound/SoundManager.h"

namespace {

// percent divides by this count, so 41 reads as 100 and 40 as 98 (97.56 rounded).
constexpr int kFullProgress = 41;

// The uniform scale that fits an object of scale 1 into w x h.
double fitScale(const platform::DisplayObject& object, double w, double h) {
    // The smaller ratio wins, so neither side overflows: 200 x 100 into 100 x 80 gives min(0.5,
    // 0.8) = 0.5. Small objects are enlarged by the same rule. An object without a size keeps
    // scale 1 instead of dividing by zero.
    const double ow = object.width(), oh = object.height();
    if (ow <= 0 || oh <= 0) return 1;
    return std::min(w / ow, h / oh);
}

void scaleTo(platform::DisplayObject& object, double scale) {
    object.setScaleX(scale);
    object.setScaleY(scale);
}

std::shared_ptr<platform::Sprite> ribbon(const char* frame, double width) {
    auto sprite = Embed::getAssetAsSprite(frame, Embed::TOP_L);
    if (sprite->width() > 0) scaleTo(*sprite, width / sprite->width());
    return sprite;
}

}  // namespace

Pack::Pack() = default;
Pack::~Pack() = default;

int Pack::percent(int progress) {
    // Negative counts become 0 before the division and the cap comes after rounding: 20 gives
    // 48.78 and so 49, while 50 gives 122 and so 100.
    const double p = std::round(std::max(0, progress) * 100.0 / kFullProgress);
    return static_cast<int>(std::min(100.0, p));
}

int Pack::priceValue(std::string_view price) {
    long long value = 0;
    const char* begin = price.data();
    const char* end = begin + price.size();
    // from_chars skips no blanks and stops at the first character that is not part of the number,
    // so comparing at with end rejects "12a" as well as " 12". An empty text, or one too long for
    // a long long, comes back as an error and gives 0.
    auto [at, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || at != end) return 0;
    // Parsing in long long leaves room to clamp: "-5" becomes 0 and "3000000000" becomes INT_MAX
    // instead of wrapping when narrowed to int.
    return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX));
}

// Call once, before load. The order of addChild calls is the drawing order: clear extent,
// placeholder, spinner, then front_, so ribbons or label already show over the placeholder while
// the pictures load.
void Pack::create(int pack_num, std::string pack_id, std::string pack_name, std::string board_id,
                  std::string description, std::string lock, std::string price, int prize, int progress,
                  const platform::Rectangle& card_rect) {
    packNum_ = pack_num;
    packID_ = std::move(pack_id);
    packName_ = std::move(pack_name);
    boardID_ = std::move(board_id);
    description_ = std::move(description);
    lock_ = std::move(lock);
    price_ = std::move(price);
    prize_ = prize;
    progress_ = progress;
    cardW_ = card_rect.width;
    cardH_ = card_rect.height;

    // The card's own extent, so the carousel spaces its cards evenly whatever they show.
    addChild(platform::make<RectSpirte>(platform::Rectangle{-std::floor(cardW_ / 2), 0, cardW_, cardH_}, 0x000000, 0));
    // Kept as a member after it leaves the display, because stretched takes the size and x of both
    // sides' pictures from it.
    placeholder_ = Embed::getAssetAsSprite("loading_card", Embed::TOP_L);
    scaleTo(*placeholder_, fitScale(*placeholder_, cardW_, cardH_));
    placeholder_->setX(-std::floor(placeholder_->width() / 2));
    addChild(placeholder_);
    spinner_ = platform::make<LoadingSpin>();
    spinner_->setY(std::floor(0.55 * placeholder_->height()));
    addChild(spinner_);

    front_ = platform::make<platform::Sprite>();
    addChild(front_);
    // A lock of "0" means unlocked. The prize and progress label therefore needs a pack that is
    // both unlocked and begun; any other card goes to addRibbons.
    if (lock_ != "0" || progress_ == 0) {
        addRibbons();
    } else {
        addLabel();
    }
}

void Pack::addRibbons() {
    // A free pack never shows a ribbon; a priced one shows "locked" even once bought.
    if (price_ == "0") return;
    if (progress_ == 0) {
        newRibbon_ = ribbon("new_pack", cardW_ / 2);
        // Places the ribbon by its right edge. On a card 400 wide the ribbon is 200 wide and x is
        // 188 - 200 = -12, so it ends at 188, 12 units inside the card's edge at 200. The locked
        // ribbon mirrors this at the bottom left.
        newRibbon_->setX(std::floor(0.47 * cardW_ - newRibbon_->width()));
        newRibbon_->setY(std::floor(0.038 * cardH_));
        front_->addChild(newRibbon_);
    }
    lockedRibbon_ = ribbon("locked_pack", cardW_ / 2);
    lockedRibbon_->setX(std::floor(-0.47 * cardW_));
    lockedRibbon_->setY(std::floor(cardH_ - lockedRibbon_->height()));
    front_->addChild(lockedRibbon_);
}

// Lays the texts out in the label's own coordinates, from 0 to lw across and 0 to lh down, and
// moves the finished label into place last. Every text is scaled before it is positioned, because
// the right-aligned and bottom-aligned ones need their final size.
void Pack::addLabel() {
    label_ = platform::make<platform::Sprite>();
    auto panel = Embed::getAssetAsSprite("pack_label", Embed::TOP_L);
    const double lw = 0.8 * cardW_;
    scaleTo(*panel, panel->width() > 0 ? lw / panel->width() : 1);
    const double lh = panel->height();
    label_->addChild(panel);

    const TextInfo small{.size = 10, .font = ImpactFont::fontName};
    const TextInfo big{.size = 30, .font = ImpactFont::fontName};
    const double inset = Size::sf(20);
    // Each side keeps to its own half, with a small gap at the middle, so the prize and
    // the progress never run into each other however long the texts are.
    const double gap = Size::sf(4);
    // With lw 320, an inset of 20 and a gap of 4 this is 160 - 20 - 2 = 138. The floor of 1 keeps
    // the width, and so the scales made from it, above zero on a very narrow card.
    const double halfW = std::max(1.0, lw / 2 - inset - gap / 2);

    auto prizeTitle = platform::make<BasicText>(Lang::text("pack_prize"), small);
    prizeTitle->setName("prize_title");
    scaleTo(*prizeTitle, fitScale(*prizeTitle, halfW, 0.45 * lh));
    prizeTitle->setX(inset);
    prizeTitle->setY(std::floor(0.05 * lh));
    label_->addChild(prizeTitle);

    auto progressTitle = platform::make<BasicText>(Lang::text("pack_progress"), small);
    progressTitle->setName("progress_title");
    scaleTo(*progressTitle, fitScale(*progressTitle, 0.9 * halfW, 0.45 * lh));
    progressTitle->setX(std::floor(lw - inset - progressTitle->width()));
    progressTitle->setY(std::floor(0.05 * lh));
    label_->addChild(progressTitle);

    // The amount and the percentage share one scale: the one that fits both into their halves.
    auto amount = platform::make<CurrencyText>(std::to_string(prize_), big, "£");
    amount->setName("prize_amount");
    percentText_ = std::to_string(percent(progress_)) + "%";
    auto share = platform::make<BasicText>(percentText_, big);
    share->setName("progress_amount");
    // Both objects still have scale 1 here, as fitScale requires; scaling either one before this
    // line would distort the shared result.
    const double amountScale = std::min(fitScale(*amount, halfW, 0.55 * lh), fitScale(*share, halfW, 0.55 * lh));
    scaleTo(*amount, amountScale);
    amount->setX(inset);
    amount->setY(std::floor(0.95 * lh - amount->height()));
    label_->addChild(amount);

    scaleTo(*share, amountScale);
    share->setX(std::floor(lw - inset - share->width()));
    share->setY(amount->y());
    label_->addChild(share);

    // The space left at each side of the label is also kept below it: a card 400 wide has a label
    // of 320 and a margin of 40.
    const double margin = (cardW_ - lw) / 2;
    label_->setX(-std::floor(lw / 2));
    label_->setY(std::floor(cardH_ - margin - lh));
    label_->setMouseChildren(false);
    front_->addChild(label_);
}

std::shared_ptr<platform::Sprite> Pack::stretched(const std::shared_ptr<platform::BitmapData>& picture) const {
    auto side = platform::make<platform::Sprite>();
    // A missing picture still yields a sprite, an empty one, so the callers can add the result
    // without a check and loading goes on to ready.
    if (!picture || picture->width() <= 0) return side;
    auto bitmap = platform::make<platform::Bitmap>(picture, platform::PixelSnapping::Auto, true);
    disposeOnRemoval(*bitmap);
    // Width and height are set separately, so the picture takes the placeholder's exact box even
    // if its proportions differ.
    bitmap->setWidth(placeholder_->width());
    bitmap->setHeight(placeholder_->height());
    bitmap->setX(placeholder_->x());
    side->addChild(bitmap);
    return side;
}

void Pack::load() {
    // A second call does nothing, whether the first is still under way or has finished.
    if (loading_ || loaded_) return;
    loading_ = true;
    frontFile_ = std::make_unique<BitmapFile>();
    // The card owns the file and the file's signal owns this callback, so a strong reference here
    // would be a cycle that keeps the card alive.
    std::weak_ptr<Pack> weak = self<Pack>();
    frontLoad_ = frontFile_->signal.add([weak](std::shared_ptr<platform::BitmapData> picture) {
        if (auto card = weak.lock()) card->frontLoaded(picture);
    });
    frontFile_->load("vexlos/cards/" + packID_ + ".png");
}

void Pack::frontLoaded(const std::shared_ptr<platform::BitmapData>& picture) {
    frontLoad_.disconnect();
    // Index 0 puts the picture beneath the ribbons or label that create has already added to
    // front_.
    front_->addChildAt(stretched(picture), 0);
    if (lock_ == "0") return ready();
    // The back must exist before its file is requested, since backLoaded adds the picture to
    // back_.
    buildBack();
    backFile_ = std::make_unique<BitmapFile>();
    std::weak_ptr<Pack> weak = self<Pack>();
    backLoad_ = backFile_->signal.add([weak](std::shared_ptr<platform::BitmapData> picture) {
        if (auto card = weak.lock()) card->backLoaded(picture);
    });
    backFile_->load("vexlos/cards/" + packID_ + "_back.png");
}

void Pack::buildBack() {
    back_ = platform::make<platform::Sprite>();
    back_->setVisible(false);

    unlock_ = platform::make<ButtonBase>("btn_play_pack", std::nullopt, "btn_play_pack_down");
    // The sheet's button is drawn small; on the card it is a thumb's width.
    if (unlock_->width() > 0) unlock_->scale(0.45 * cardW_ / unlock_->width());
    unlock_->setY(std::floor(0.85 * cardH_));
    // Dividing by the scale gives the button's size in its own coordinates, which is where its
    // children are measured and placed. With the scaled size the texts would be shrunk twice.
    const double bw = unlock_->width() / unlock_->scaleX(), bh = unlock_->height() / unlock_->scaleY();
    const TextInfo info{.size = 20, .font = ImpactFont::fontName};
    auto price = platform::make<CurrencyText>(std::to_string(priceValue(price_)), info, "coin");
    const double scale = fitScale(*price, 0.4 * bw, 0.8 * bh);
    scaleTo(*price, scale);
    price->setY(-std::floor(price->height() / 2));
    auto word = platform::make<BasicText>(Lang::text("pack_unlock"), info);
    // The word takes the price's scale so both read at one size. The price starts at the button's
    // origin and the word ends a small gap to the left of it.
    scaleTo(*word, scale);
    word->setX(-Size::sf(5) - std::floor(word->width()));
    word->setY(-std::floor(word->height() / 2));
    unlock_->addChild(price);
    unlock_->addChild(word);
    back_->addChild(unlock_);

    // A black copy one unit right and down under the white one reads on any picture.
    for (unsigned colour : {0x000000u, 0xFFFFFFu}) {
        auto text = platform::make<BasicText>(description_, TextInfo{.size = 15,
                                                                      .color = colour,
                                                                      .font = ImpactFont::fontName,
                                                                      .multi = true,
                                                                      .wordWrap = true,
                                                                      .width = 0.8 * cardW_,
                                                                      .plain = true});
        scaleTo(*text, fitScale(*text, 0.8 * cardW_, 0.35 * cardH_));
        const double shift = colour == 0 ? Size::sf(1) : 0;
        text->setX(-std::floor(text->width() / 2) + shift);
        text->setY(std::floor(0.35 * cardH_) + shift);
        back_->addChild(text);
    }
    addChild(back_);
}

void Pack::backLoaded(const std::shared_ptr<platform::BitmapData>& picture) {
    backLoad_.disconnect();
    back_->addChildAt(stretched(picture), 0);
    ready();
}

// Common end of both loading paths. The flags are set before the event goes out, so a listener
// that calls loaded or click finds the card ready.
void Pack::ready() {
    frontFile_.reset();
    backFile_.reset();
    if (placeholder_ && placeholder_->parent()) removeChild(placeholder_);
    if (spinner_ && spinner_->parent()) removeChild(spinner_);
    loading_ = false;
    loaded_ = true;
    // A listener may drop the last outside reference to the card; this one holds it until the
    // dispatch returns.
    auto keep = self<Pack>();
    dispatchEvent(platform::events::COMPLETE);
}

void Pack::click(double x, double y, const std::shared_ptr<CurrencyDisplay>& pill) {
    pill_ = pill;
    // back_ exists only for a card that was locked when its front arrived, and it exists before
    // its own picture does, so loaded_ is checked too. flipBlock_ drops taps during a turn or a
    // payment, and after a payment that succeeded.
    if (!back_ || !loaded_ || flipBlock_) return;
    if (!backShowing_) {
        AnalyticsManager::track_event("pack", "flipped", packName_);
        return turn();
    }
    // Measured in stage coordinates because x and y are a stage position. On the back, a tap on
    // the button pays and a tap elsewhere turns the card to the front again.
    const platform::Rectangle button = unlock_->getBounds(stage());
    if (button.contains(x, y)) return pay();
    turn();
}

void Pack::turn() {
    flipBlock_ = true;
    auto& from = backShowing_ ? back_ : front_;
    auto& to = backShowing_ ? front_ : back_;
    // Both sides are visible while they are measured and handed to the flip, then hidden so that
    // only the flip shows. turned makes the right side visible again.
    from->setVisible(true);
    to->setVisible(true);
    flip_ = platform::make<BitmapFlip>();
    addChild(flip_);
    const platform::Rectangle box = from->getBounds(this);
    flip_->flip_movieclip(*from, *to, box.x, box.y);
    from->setVisible(false);
    to->setVisible(false);
    std::weak_ptr<Pack> weak = self<Pack>();
    flipEnd_ = flip_->signal.addOnce([weak] {
        if (auto card = weak.lock()) card->turned();
    });
}

void Pack::turned() {
    flipEnd_.disconnect();
    if (flip_ && flip_->parent()) removeChild(flip_);
    flip_.reset();
    backShowing_ = !backShowing_;
    front_->setVisible(!backShowing_);
    back_->setVisible(backShowing_);
    // The block is lifted before signal_idle, so a listener can pass on a waiting tap at once.
    // paid keeps the same order when a payment is refused.
    flipBlock_ = false;
    signal_idle.dispatch();
}

void Pack::pay() {
    flipBlock_ = true;
    std::weak_ptr<Pack> weak = self<Pack>();
    // Connected before spend, so an answer given during that call is not missed. The signal is
    // shared by the whole program, which is why paid disconnects first: a later payment elsewhere
    // must not count as this card's.
    coins_ = CurrencyManager::signal.add([weak](bool ok) {
        if (auto card = weak.lock()) card->paid(ok);
    });
    CurrencyManager::spend(priceValue(price_), stage());
}

void Pack::paid(bool ok) {
    coins_.disconnect();
    if (!ok) {
        flipBlock_ = false;
        signal_idle.dispatch();
        return;
    }
    // The block stays: the card takes no more taps until the screen is left.
    lock_.assign(1, '0');
    // Members are still used after signal_select, whose listener may let go of the card. lock_ is
    // already "0" by then, so the listener reads the pack as unlocked.
    auto keep = self<Pack>();
    signal_select.dispatch(packNum_);
    if (auto pill = pill_.lock()) pill->createDisplay();
    SoundManager::playSFX(SoundManager::pyramid_star_box, false);
    AnalyticsManager::track_event("pack", "bought", packName_);
    // The card carries a copied number, so the model entry is marked as bought only if that index
    // exists and still holds the same pack id.
    if (packNum_ >= 0 && packNum_ < static_cast<int>(PackManager::packVec.size()) &&
        PackManager::packVec[static_cast<std::size_t>(packNum_)].packID() == packID_) {
        PackManager::packVec[static_cast<std::size_t>(packNum_)].buyPack();
        PackManager::updateSave();
    }
    // The handle is kept so that onDispose can stop the shrinking.
    shrink_ = platform::Tween::to(unlock_, 0.3, {{"scaleX", 0}, {"scaleY", 0}});
}

bool Pack::downloading() const { return download_ && download_->running(); }

void Pack::download() {
    if (downloading()) return;
    std::weak_ptr<Pack> weak = self<Pack>();
    // PackDownload's own callbacks hold it weakly, so download_ is what keeps it running.
    download_ = PackDownload::start(packID_, [weak](bool stored) {
        auto card = weak.lock();
        if (!card) return;
        if (stored) {
            // The model is read again before the signal, so listeners already see the stored pack.
            PackManager::reloadPack(card->packNum_);
            card->download_signal.dispatch();
        } else {
            card->download_failed.dispatch();
        }
    });
}

// Cuts off everything that could still call back: listeners first, then connections, files, the
// download (cancelled without a report) and the tween.
void Pack::onDispose() {
    signal_select.removeAll();
    download_signal.removeAll();
    download_failed.removeAll();
    signal_idle.removeAll();
    flipEnd_.disconnect();
    coins_.disconnect();
    frontLoad_.disconnect();
    backLoad_.disconnect();
    frontFile_.reset();
    backFile_.reset();
    if (download_) download_->cancel();
    if (shrink_) shrink_->kill();
}
