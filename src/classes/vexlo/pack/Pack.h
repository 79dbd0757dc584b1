#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"
#include "platform/tween/Tween.h"
#include "tesmo/strond/State.h"

namespace platform {
class BitmapData;
class Event;
class Sprite;
}  // namespace platform

class BitmapFile;
class BitmapFlip;
class ButtonBase;
class CurrencyDisplay;
class PackDownload;

// One pack's card on the pack screen, an item of its carousel, its origin at the card's top
// centre. It shows a placeholder with a spinner until load has read its pictures. The front
// shows the pack's picture with ribbons (new, locked) or its prize fund and progress; a locked
// card turns over to its back (the description and an unlock button with the price) and pays
// the unlock in coins. Everything it shows is copied from the pack model when it is made.
class Pack : public State {
public:
    Pack();
    ~Pack() override;

    void create(int pack_num, std::string pack_id, std::string pack_name, std::string board_id,
                std::string description, std::string lock, std::string price, int prize, int progress,
                const platform::Rectangle& card_rect);
    // Reads the front picture, and for a locked card builds the back and reads its picture; then
    // dispatches "complete". A picture that cannot be read leaves its side without one.
    void load();
    // A tap passed on by the screen for a locked card, at a stage position; pill is the screen's
    // balance pill, drawn again after an unlock.
    void click(double x, double y, const std::shared_ptr<CurrencyDisplay>& pill);
    // Fetches the pack from the content host (its pack file is missing): download_signal once
    // it is stored and read into the model, download_failed when it is not.
    void download();

    int packNum() const { return packNum_; }
    const std::string& packID() const { return packID_; }
    const std::string& packLocked() const { return lock_; }

    // The pack number, once the unlock has been paid.
    platform::Signal<int> signal_select;
    platform::Signal<> download_signal;
    platform::Signal<> download_failed;
    // The card takes taps again: a turn has ended or a payment was refused.
    platform::Signal<> signal_idle;

    // The percentage shown for a progress count (of 41), rounded, at most 100.
    static int percent(int progress);
    // The price as coins: a whole number read without failing; junk, empty and negative give 0.
    static int priceValue(std::string_view price);

    // What shows, for tests and screenshots.
    bool loaded() const { return loaded_; }
    bool backShowing() const { return backShowing_; }
    bool flipBlocked() const { return flipBlock_; }
    bool downloading() const;
    const std::shared_ptr<platform::Sprite>& front() const { return front_; }
    const std::shared_ptr<platform::Sprite>& back() const { return back_; }
    const std::shared_ptr<ButtonBase>& unlockButton() const { return unlock_; }
    const std::shared_ptr<platform::Sprite>& newRibbon() const { return newRibbon_; }
    const std::shared_ptr<platform::Sprite>& lockedRibbon() const { return lockedRibbon_; }
    const std::shared_ptr<platform::Sprite>& label() const { return label_; }
    const std::string& percentText() const { return percentText_; }

protected:
    void onDispose() override;

private:
    void addRibbons();
    void addLabel();
    void frontLoaded(const std::shared_ptr<platform::BitmapData>& picture);
    void backLoaded(const std::shared_ptr<platform::BitmapData>& picture);
    void buildBack();
    void ready();
    void turn();
    void turned();
    void pay();
    void paid(bool ok);
    std::shared_ptr<platform::Sprite> stretched(const std::shared_ptr<platform::BitmapData>& picture) const;

    int packNum_ = 0;
    std::string packID_, packName_, boardID_, description_, lock_, price_;
    int prize_ = 0;
    int progress_ = 0;
    double cardW_ = 0, cardH_ = 0;

    std::shared_ptr<platform::Sprite> placeholder_;
    std::shared_ptr<platform::Sprite> spinner_;
    std::shared_ptr<platform::Sprite> front_;
    std::shared_ptr<platform::Sprite> back_;
    std::shared_ptr<ButtonBase> unlock_;
    std::shared_ptr<platform::Sprite> newRibbon_, lockedRibbon_, label_;
    std::string percentText_;
    std::shared_ptr<BitmapFlip> flip_;
    std::weak_ptr<CurrencyDisplay> pill_;
    std::unique_ptr<BitmapFile> frontFile_;
    std::unique_ptr<BitmapFile> backFile_;
    platform::ScopedConnection frontLoad_, backLoad_, flipEnd_, coins_;
    std::shared_ptr<PackDownload> download_;
    platform::TweenHandle shrink_;
    bool loading_ = false;
    bool loaded_ = false;
    bool backShowing_ = false;
    bool flipBlock_ = false;
};
