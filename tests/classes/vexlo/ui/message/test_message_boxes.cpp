/*
 * Builds message and loading boxes on phones of several sizes and checks their layout, the clicks
 * they report, how they shield what lies below and what is left of them once they leave the stage.
 * A message box stacks a backdrop, a panel and a content sprite whose origin lies on the stage's
 * centre line, so positions are compared partly in content space and partly in box space. Removing
 * a box empties it for good, so tests take hold of pictures or clips beforehand to look at them
 * afterwards. The last test follows the separate spinner, which turns while on the stage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "classes/managers/Size.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/message/BoxContent.h"
#include "classes/vexlo/ui/message/LoadingDisplay.h"
#include "classes/vexlo/ui/message/LoadingSpin.h"
#include "classes/vexlo/ui/message/MessageButton.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Runtime.h"
#include "tesmo/display/RectSpirte.h"

namespace {

using phonetest::Phone;
using platform::Rectangle;

// Pictures of the boxes, so the tests can see the backdrop and the pressed panels. A derived
// class may name the protected pictures as member pointers; the button itself stays a button.
struct Peek : MessageButton {
    // &Peek::norm has the type of a pointer to a member of the class that declares norm, so it can
    // be applied to a plain MessageButton. The protected check is passed because the name is taken
    // through Peek, inside Peek; no Peek object is ever made.
    static auto normOf() { return &Peek::norm; }
    static auto overOf() { return &Peek::over; }
    static auto textOf() { return &Peek::text; }
};
// Shared owners of the pictures, which keep them within reach whatever becomes of the button. text
// is null for a button without a label.
struct Pictures {
    std::shared_ptr<platform::Bitmap> norm, over, text;
};
Pictures open(const std::shared_ptr<MessageButton>& b) {
    return {(*b).*Peek::normOf(), (*b).*Peek::overOf(), (*b).*Peek::textOf()};
}

Rectangle boundsIn(const platform::DisplayObject& o, const platform::DisplayObject& space) { return o.getBounds(&space); }

struct Counts {
    int one = 0, two = 0;
};
// The handlers keep a reference to counts, so it has to be there for as long as the box can be
// clicked.
Counts& listen(MessageDisplay& box, Counts& counts) {
    box.addEventListener(MessageDisplay::BTN1_CLICKED, [&counts](platform::Event&) { ++counts.one; });
    box.addEventListener(MessageDisplay::BTN2_CLICKED, [&counts](platform::Event&) { ++counts.two; });
    return counts;
}

struct Layout {
    int screenW, screenH;
    // label2 alone decides between one button and two: with it a first button is there even for an
    // empty label1, without it button 1 needs a label of its own.
    std::string label1, label2;
    // Expected, in stage pixels: the message's left edge (content space), the button size and
    // the buttons' centres across; the kinds; the panel's left edge and width.
    double messageX, messageW;
    int buttons;
    // Two buttons share the panel's width, 614.4 / 2 cut to 307, and one alone takes 614. With no
    // button the size is 0 and unused, while btnGap still counts above the message.
    double btnW, btnH, btnGap;
    std::vector<double> btnX;
    std::vector<std::string> kinds;
    // The panel is 0.8 of the screen's width and the message 0.6: 614.4 and 460.8 for 768. Half
    // the message, 230.4, is cut to 230, which gives messageX its -230.
    double contentX, panelX, panelW;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Layout's namespace; a
// failing case is then named as 768x1024 "No" "Yes" instead of a dump of bytes.
void PrintTo(const Layout& L, std::ostream* os) {
    *os << L.screenW << "x" << L.screenH << " \"" << L.label1 << "\" \"" << L.label2 << "\"";
}

class MessageLayout : public ::testing::TestWithParam<Layout> {};

// 768 x 1024: stage scale 1.4629, so sf(65) = 95 and sf(20) = 29; 360 x 640: 0.9, 58 and 18.
const Layout kLayouts[] = {
    {768, 1024, "No", "Yes", -230, 460.8, 2, 307, 95, 29, {-153, 153}, {"left", "right"}, 384, 76.8, 614.4},
    {768, 1024, "OK", "", -230, 460.8, 1, 614, 95, 29, {0}, {"centre"}, 384, 76.8, 614.4},
    {768, 1024, "", "", -230, 460.8, 0, 0, 0, 29, {}, {}, 384, 76.8, 614.4},
    {360, 640, "No", "Yes", -108, 216, 2, 144, 58, 18, {-72, 72}, {"left", "right"}, 180, 36, 288},
    {360, 640, "", "Yes", -108, 216, 2, 144, 58, 18, {-72, 72}, {"left", "right"}, 180, 36, 288},
    {360, 640, "OK", "", -108, 216, 1, 288, 58, 18, {0}, {"centre"}, 180, 36, 288},
    {360, 640, "", "", -108, 216, 0, 0, 0, 18, {}, {}, 180, 36, 288},
};

TEST_P(MessageLayout, PlacesMessageButtonsAndPanelAboutTheStageCentre) {
    const Layout& L = GetParam();
    Phone phone(L.screenW, L.screenH, boxtest::content());
    auto box = platform::make<MessageDisplay>("A question<br/>on two lines", L.label1, L.label2);
    phone.stage->addChild(box);

    // The backdrop: the whole stage, black at 0.6, under everything.
    auto backdrop = box->getChildAt(0);
    EXPECT_EQ(boundsIn(*backdrop, *box).width, L.screenW);
    EXPECT_EQ(boundsIn(*backdrop, *box).height, L.screenH);
    // Child order is drawing order: the panel lies over the backdrop and the content over the
    // panel.
    EXPECT_EQ(box->getChildAt(1), box->panel());
    EXPECT_EQ(box->getChildAt(2), box->content());

    auto& msg = *box->message();
    EXPECT_EQ(msg.x(), L.messageX);
    EXPECT_EQ(msg.y(), 0);
    EXPECT_DOUBLE_EQ(msg.width(), L.messageW);
    EXPECT_GT(msg.height(), Size::sf(15));  // two lines

    std::vector<std::shared_ptr<MessageButton>> buttons;
    for (auto& b : {box->btn_one(), box->btn_two()})
        if (b) buttons.push_back(b);
    ASSERT_EQ(static_cast<int>(buttons.size()), L.buttons);
    EXPECT_EQ(box->btn_two() != nullptr, L.buttons == 2);
    double top = msg.height() + L.btnGap;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE("button " + std::to_string(i + 1));
        auto& b = *buttons[i];
        EXPECT_EQ(b.kind(), L.kinds[i]);
        EXPECT_EQ(b.x(), L.btnX[i]);
        Rectangle r = boundsIn(b, *box->content());
        EXPECT_EQ(r.width, L.btnW);
        EXPECT_EQ(r.height, L.btnH);
        EXPECT_EQ(r.y, top);
    }
    if (L.buttons == 2) {  // the halves meet on the centre line
        EXPECT_EQ(boundsIn(*buttons[0], *box->content()).right(), 0);
        EXPECT_EQ(boundsIn(*buttons[1], *box->content()).x, 0);
        EXPECT_EQ(L.label1.empty(), open(buttons[0]).text == nullptr);
    }

    double contentH = L.buttons ? top + L.btnH : msg.height();
    EXPECT_EQ(box->content()->x(), L.contentX);
    // L.screenH / 2 is an integer division, and half the content's height is rounded down
    // separately: a height of 201.5 gives 201, then 100, so y is 512 - 100 = 412 on a 1024 high
    // screen.
    EXPECT_EQ(box->content()->y(), std::floor(L.screenH / 2) - std::floor(std::trunc(contentH) / 2));
    Rectangle panel = boundsIn(*box->panel(), *box);
    EXPECT_NEAR(panel.x, L.panelX, 1e-9);
    EXPECT_NEAR(panel.width, L.panelW, 1e-9);
    // The margin is above the content alone; below it the panel stops where the content does, with
    // or without buttons.
    EXPECT_NEAR(panel.y, box->content()->y() - L.btnGap, 1e-9);
    EXPECT_NEAR(panel.bottom(), box->content()->y() + contentH, 1e-9);  // the buttons are its bottom edge
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageLayout, ::testing::ValuesIn(kLayouts));

class MessageBoxTest : public ::testing::Test {
protected:
    Phone phone{360, 640, boxtest::content()};
};

TEST_F(MessageBoxTest, EachClickDispatchesItsEventOnceAndTheBoxStays) {
    auto box = platform::make<MessageDisplay>("Sure?", "No", "Yes");
    Counts counts;
    listen(*box, counts);
    // The stage is the box's parent, so an event that bubbled would be counted here.
    int bubbled = 0;  // the events do not bubble
    phone.stage->addEventListener(MessageDisplay::BTN1_CLICKED, [&](platform::Event&) { ++bubbled; });
    phone.stage->addChild(box);

    phone.tap(Phone::centreOf(*box->btn_one()));
    EXPECT_EQ(counts.one, 1);
    EXPECT_EQ(counts.two, 0);
    phone.tap(Phone::centreOf(*box->btn_two()));
    phone.tap(Phone::centreOf(*box->btn_two()));
    EXPECT_EQ(counts.one, 1);
    EXPECT_EQ(counts.two, 2);
    EXPECT_EQ(bubbled, 0);
    // It never closes itself, nor on the Back key nor with time.
    platform::runtime().advanceMs(10000);
    EXPECT_EQ(box->parent(), phone.stage.get());
    EXPECT_EQ(box->numChildren(), 3);

    // One button: button 1 alone.
    auto single = platform::make<MessageDisplay>("Not now", "OK");
    Counts one;
    listen(*single, one);
    phone.stage->addChild(single);
    phone.tap(Phone::centreOf(*single->btn_one()));
    EXPECT_EQ(one.one, 1);
    EXPECT_EQ(one.two, 0);
    EXPECT_EQ(counts.one, 1);  // the box below heard nothing
}

TEST_F(MessageBoxTest, TheOwnersHandlerMayTakeTheBoxAwayInsideTheClick) {
    auto box = platform::make<MessageDisplay>("Sure?", "No", "Yes");
    int heard = 0;
    std::weak_ptr<MessageDisplay> weak = box;
    box->addEventListener(MessageDisplay::BTN1_CLICKED, [&](platform::Event& e) {
        ++heard;
        // The box is taken from the event because the test's own pointer is empty by the time the
        // click comes.
        auto* b = e.currentTargetAs<MessageDisplay>();
        b->removeAllEventListeners(MessageDisplay::BTN1_CLICKED);
        phone.stage->removeChild(b);
    });
    phone.stage->addChild(box);
    auto one = box->btn_one();
    auto pressed = open(one).over;
    platform::Point at = Phone::centreOf(*one);
    // From here the stage's reference is what keeps the box, so the handler's removeChild gives it
    // up in the middle of the box's own event. The button and its pressed picture were taken
    // before, to be examined after.
    box.reset();
    phone.tap(at);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(weak.expired());  // nothing else holds the box
    // Gone from the stage, the button lost its listeners and its pictures their pixels.
    EXPECT_FALSE(one->hasEventListener(platform::events::CLICK));
    EXPECT_FALSE(one->buttonMode());
    EXPECT_EQ(pressed->bitmapData(), nullptr);
    phone.tap(at);
    EXPECT_EQ(heard, 1);
}

TEST_F(MessageBoxTest, TheBackdropTakesTouchesAwayFromWhatLiesBeneath) {
    // White, so the backdrop over it leaves 255 * 0.4 = 102, or 0x66, in each channel, and as
    // large as the stage, so a tap misses it just where something covers it.
    auto beneath = platform::make<RectSpirte>(Rectangle{0, 0, 360, 640}, 0xFFFFFF, 1);
    int beneathClicks = 0, stagePresses = 0;
    beneath->addEventListener(platform::events::CLICK, [&](platform::Event&) { ++beneathClicks; });
    phone.stage->addEventListener(platform::events::MOUSE_DOWN, [&](platform::Event&) { ++stagePresses; });
    phone.stage->addChild(beneath);
    auto box = platform::make<MessageDisplay>("Sure?", "No", "Yes");
    phone.stage->addChild(box);

    // Black at 0.6 over white.
    EXPECT_EQ(phone.render().getPixel32(10, 10), 0xFF666666u);
    phone.tap({10, 10});                                // the backdrop
    phone.tap(Phone::centreOf(*box->message()));      // the panel
    EXPECT_EQ(beneathClicks, 0);
    EXPECT_EQ(stagePresses, 2);  // the stage itself still hears them
    // The control: with the box gone the same tap reaches the rectangle, so the zero above was the
    // backdrop's doing.
    phone.stage->removeChild(box);
    phone.tap({10, 10});
    EXPECT_EQ(beneathClicks, 1);
}

TEST_F(MessageBoxTest, DrawsTheRightButtonMirroredAndThePressedPanelWhileHeld) {
    auto box = platform::make<MessageDisplay>("Sure?", "No", "Yes");
    phone.stage->addChild(box);
    auto left = boundsIn(*box->btn_one(), *phone.stage);
    auto right = boundsIn(*box->btn_two(), *phone.stage);
    int y = static_cast<int>(left.y + 4);
    const auto& frame = phone.render();
    // The frame is green on its left half: the mirrored copy is blue on its left.
    EXPECT_EQ(frame.getPixel32(int(left.x) + 4, y), boxtest::kGreen);
    EXPECT_EQ(frame.getPixel32(int(left.right()) - 4, y), boxtest::kBlue);
    EXPECT_EQ(frame.getPixel32(int(right.x) + 4, y), boxtest::kBlue);
    EXPECT_EQ(frame.getPixel32(int(right.right()) - 4, y), boxtest::kGreen);

    platform::Point at = Phone::centreOf(*box->btn_two());
    phone.stage->pointerDown(at.x, at.y);
    EXPECT_TRUE(open(box->btn_two()).over->visible());
    EXPECT_FALSE(open(box->btn_two()).norm->visible());
    // The same point was blue before the press, so yellow proves the pressed picture is drawn and
    // not merely flagged visible.
    EXPECT_EQ(phone.render().getPixel32(int(right.x) + 4, y), boxtest::kYellow);
    phone.stage->pointerUp(at.x, at.y);
    EXPECT_TRUE(open(box->btn_two()).norm->visible());
}

TEST_F(MessageBoxTest, ALongMessageWrapsAndTheBoxGrowsAboutTheCentreLine) {
    auto shortBox = platform::make<MessageDisplay>("Short", "OK");
    std::string words;
    for (int i = 0; i < 40; ++i) words += "wrapping ";
    auto longBox = platform::make<MessageDisplay>(words, "OK");
    phone.stage->addChild(shortBox);
    phone.stage->addChild(longBox);
    EXPECT_DOUBLE_EQ(longBox->message()->width(), 216);
    EXPECT_GT(longBox->message()->height(), 4 * shortBox->message()->height());
    // The panel reaches sf(20) = 18 above the content, which is centred on the stage.
    auto contentCentre = [](const MessageDisplay& b) {
        auto p = b.panel()->getBounds(&b);
        // The panel has 18 pixels of margin at its top and none at its bottom, so the margin is
        // taken off first: a panel at 200 and 240 high has its content centred at 200 + 18 + 111 =
        // 329.
        return p.y + 18 + (p.height - 18) / 2;
    };
    EXPECT_NEAR(contentCentre(*shortBox), 320, 1);
    EXPECT_NEAR(contentCentre(*longBox), 320, 1);
}

TEST_F(MessageBoxTest, LeavingTheStageEmptiesTheBoxForGood) {
    auto box = platform::make<MessageDisplay>("Sure?", "No", "Yes");
    phone.stage->addChild(box);
    auto norm = open(box->btn_one()).norm;
    phone.stage->removeChild(box);
    EXPECT_EQ(box->numChildren(), 0);
    EXPECT_EQ(norm->bitmapData(), nullptr);
    // The box has no children now, yet btn_one() still returns the button, so the loss of its
    // listener can be checked.
    EXPECT_FALSE(box->btn_one()->hasEventListener(platform::events::CLICK));
    EXPECT_FALSE(box->btn_two()->hasEventListener(platform::events::CLICK));
}

TEST(LoadingBoxTest, ShowsTextAndSpinnerOnAPanelCentredOnTheStage) {
    Phone phone(768, 1024, boxtest::content());  // stage scale 1.46: sf(1) = 1, sf(20) = 29
    auto box = platform::make<LoadingDisplay>("Loading friends");
    phone.stage->addChild(box);
    ASSERT_TRUE(box->spinner());
    auto& text = *box->text();
    EXPECT_EQ(text.x(), -230);
    EXPECT_EQ(text.y(), 0);
    EXPECT_EQ(box->spinner()->scaleX(), 1);
    Rectangle spin = box->spinner()->getBounds(box->content().get());
    EXPECT_EQ(spin.x + spin.width / 2, 0);
    // The clip's 40 x 40 bounds lie around its origin, so its centre is 20 below the gap of sf(20)
    // = 29 under the text.
    EXPECT_EQ(spin.y + spin.height / 2, text.height() + 29 + 20);  // half the clip's own 40
    double contentH = spin.bottom();
    EXPECT_EQ(box->content()->x(), 384);
    EXPECT_EQ(box->content()->y(), 512 - std::floor(std::trunc(contentH) / 2));
    Rectangle panel = box->panel()->getBounds(box.get());
    EXPECT_NEAR(panel.x, 76.8, 1e-9);
    EXPECT_NEAR(panel.width, 614.4, 1e-9);
    EXPECT_NEAR(panel.y, box->content()->y() - 29, 1e-9);
    // Unlike the message box, this one keeps the margin below the content as well.
    EXPECT_NEAR(panel.bottom(), box->content()->y() + contentH + 29, 1e-9);

    // The clip loops on its own timeline while shown, and goes with the box.
    int before = box->spinner()->currentFrame();
    platform::runtime().advanceFrames(3);
    // Holds as long as the count does not wrap, since the clip has 12 frames and then starts over.
    EXPECT_EQ(box->spinner()->currentFrame(), before + 3);
    auto clip = box->spinner();
    phone.stage->removeChild(box);
    EXPECT_EQ(box->numChildren(), 0);
    EXPECT_TRUE(clip->unloaded());
    EXPECT_TRUE(phone.faults.empty());
}

// sf() cuts to whole numbers, so sf(1) is 1 at scale 1.46 but 0 at 0.8, and at that size the
// spinner is left out rather than added with scale 0.
TEST(LoadingBoxTest, BelowStageScaleOneThereIsNoSpinner) {
    Phone phone(320, 560, boxtest::content());  // stage scale 0.8: sf(1) = 0
    auto box = platform::make<LoadingDisplay>("Loading friends");
    phone.stage->addChild(box);
    EXPECT_FALSE(box->spinner());
    EXPECT_EQ(box->content()->numChildren(), 1);
    Rectangle panel = box->panel()->getBounds(box.get());
    EXPECT_NEAR(panel.height, box->text()->height() + 2 * Size::sf(20), 1e-9);
    EXPECT_NEAR(panel.y + panel.height / 2, 280, 1);
}

TEST(LoadingSpinTest, TurnsFiveDegreesAFrameOnTheStageAndStopsForGoodWhenItLeaves) {
    Phone phone(360, 640, boxtest::content());
    auto spin = platform::make<LoadingSpin>();
    auto& runtime = platform::runtime();
    runtime.advanceFrames(2);
    EXPECT_EQ(spin->rotation(), 0);  // not on the stage yet

    auto holder = platform::make<platform::Sprite>();
    holder->addChild(spin);
    phone.stage->addChild(holder);  // reaches the stage inside its parent
    auto picture = spin->getChildAt(0);
    EXPECT_NEAR(picture->getBounds(spin.get()).x + picture->getBounds(spin.get()).width / 2, 0, 1);
    runtime.advanceFrames(3);
    EXPECT_NEAR(spin->rotation(), 15, 1e-9);
    runtime.advanceFrames(30);
    // Both sides are brought into 0 to 360, so a turn reported as -195 would match as well: 33
    // frames * 5 = 165.
    EXPECT_NEAR(std::fmod(spin->rotation() + 360, 360), std::fmod(165.0, 360), 1e-9);

    double stopped = spin->rotation();
    phone.stage->removeChild(holder);
    runtime.advanceFrames(3);
    EXPECT_EQ(spin->rotation(), stopped);
    // Coming back does not start it again: its frame listener is gone, as the last check shows.
    phone.stage->addChild(holder);
    runtime.advanceFrames(3);
    EXPECT_EQ(spin->rotation(), stopped);
    EXPECT_FALSE(spin->hasEventListener(platform::events::ENTER_FRAME));
}

}  // namespace
