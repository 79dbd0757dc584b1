#pragma once
#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"
#include "tesmo/strond/State.h"

namespace platform {
class Bitmap;
class BitmapData;
class DisplayObject;
class Sprite;
}  // namespace platform

class BitmapFile;
class BitmapFlip;
class ButtonBase;
class CurrencyText;
class LoadingSpin;

// One pack's card on the settings screen, its origin at its top centre. The front shows the
// pack's prize fund; a tap turns it over, and the back's button resets an open pack (the screen
// asks first) or unlocks a locked one with coins. Both sides load, in turn, after load().
class PackSettings : public State {
public:
    enum class Side { Loading, Front, Back };

    PackSettings();
    ~PackSettings() override;

    void create(int packNum, const std::string& packID, const std::string& packName, const std::string& androidID,
                const std::string& packLocked = "", const std::string& packPrice = "", int packPrize = 0,
                int packComplete = 0, platform::Rectangle packRect = {});
    // Reads the front picture, then the back, then dispatches "complete".
    void load();
    // A tap at a stage point.
    void click(double stageX, double stageY);
    // Shows "0" as the prize fund and turns the card to its front.
    void reset_pack();

    // The pack index, when the player asks to reset the pack.
    platform::Signal<int> signal_reset;
    // The price paid, once the pack has been unlocked.
    platform::Signal<int> signal_buy;

    int packNum() const { return packNum_; }
    const std::string& packName() const { return packName_; }
    const std::string& packLocked() const { return packLocked_; }

    Side side() const { return side_; }
    bool flip_block() const { return flip_block_; }
    // An unlock waits for the coins' answer.
    bool unlocking() const { return spendAnswer_.connected(); }
    const std::shared_ptr<platform::Sprite>& front() const { return front_; }
    const std::shared_ptr<platform::Sprite>& back() const { return back_; }
    const std::shared_ptr<CurrencyText>& fundTxt() const { return fundTxt_; }
    const std::shared_ptr<ButtonBase>& buy_button() const { return buy_button_; }
    // The back button's label: "Reset" or the price, whichever shows.
    bool showsPrice() const { return showsPrice_; }

protected:
    void onDispose() override;

private:
    void onFront(std::shared_ptr<platform::BitmapData> data);
    void onBack(std::shared_ptr<platform::BitmapData> data);
    std::shared_ptr<platform::Bitmap> sidePicture(const std::shared_ptr<platform::BitmapData>& data) const;
    void labelButton();
    void flipTo(Side side);
    void onSpend(bool paid);
    int readPrice() const;

    int packNum_ = 0;
    std::string packID_, packName_, androidID_, packLocked_, packPrice_;
    int packPrize_ = 0;
    int packComplete_ = 0;
    double cardW_ = 0, cardH_ = 0;

    std::shared_ptr<platform::Sprite> placeholder_;
    std::shared_ptr<LoadingSpin> spinner_;
    std::shared_ptr<platform::Sprite> front_;
    std::shared_ptr<platform::Sprite> back_;
    std::shared_ptr<platform::Sprite> label_;
    std::shared_ptr<CurrencyText> fundTxt_;
    std::shared_ptr<ButtonBase> buy_button_;
    std::shared_ptr<BitmapFlip> flip_;
    std::shared_ptr<platform::DisplayObject> btn_label_;
    double btnW_ = 0, btnH_ = 0;
    std::unique_ptr<BitmapFile> frontFile_;
    std::unique_ptr<BitmapFile> backFile_;
    platform::ScopedConnection frontDone_;
    platform::ScopedConnection backDone_;
    platform::ScopedConnection flipDone_;
    platform::ScopedConnection spendAnswer_;
    Side side_ = Side::Loading;
    bool flip_block_ = false;
    bool showsPrice_ = false;
};
