/*
 * Drives buttons through pointer events on a stage and checks what they show, when they click and
 * what disabling changes. A helper places a button centred at 200, 300 and returns it, and thin
 * subclasses open protected pictures to the tests. Pointer state lives in the stage and carries
 * over from step to step, so a press has to be released before the next one, and the click counts
 * add up over a test.
 */
#include <gtest/gtest.h>

#include "support/game/Phone.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "classes/vexlo/ui/buttons/ButtonSelect.h"
#include "platform/core/Bitmap.h"

namespace {

using phonetest::Phone;

// The using declarations make protected members public and add nothing else, so the tests look at
// the real button's behaviour.
class OpenButton : public ButtonBase {
public:
    using ButtonBase::ButtonBase;
    using ButtonBase::norm;
    using ButtonBase::over;
    using ButtonBase::text;
};

class OpenSelect : public ButtonSelect {
public:
    using ButtonSelect::ButtonSelect;
    using ButtonSelect::label;
    using ButtonSelect::norm;
    using ButtonSelect::norm_tag;
    using ButtonSelect::over;
    using ButtonSelect::over_tag;
};

class ButtonBaseTest : public ::testing::Test {
protected:
    template <class B, class... A>
    std::shared_ptr<B> placed(A&&... args) {
        auto b = platform::make<B>(std::forward<A>(args)...);
        b->setX(200);
        b->setY(300);
        phone.stage->addChild(b);
        return b;
    }
    // The listener holds the fixture by this and adds to one shared counter, so a test that counts
    // uses it on a single button.
    void countClicks(platform::DisplayObject& button) {
        button.addEventListener(platform::events::CLICK, [this](platform::Event&) { ++clicks; });
    }

    Phone phone{768, 1024};  // asset scale 1
    int clicks = 0;
};

TEST_F(ButtonBaseTest, APressShowsThePressedImageUntilReleaseOrSlidingOff) {
    auto button = placed<OpenButton>("btn_plain", std::nullopt, "btn_plain_down");
    countClicks(*button);
    // The image is centred on the button's origin, so its corner lies at minus half its 60 x 40
    // size and 400 across is well outside it.
    EXPECT_EQ(button->norm->x(), -30);
    EXPECT_EQ(button->norm->y(), -20);
    EXPECT_EQ(button->over->x(), -30);
    EXPECT_FALSE(button->over->visible());
    auto& stage = *phone.stage;

    stage.pointerDown(200, 300);
    EXPECT_FALSE(button->norm->visible());
    EXPECT_TRUE(button->over->visible());
    EXPECT_TRUE(stage.wantsHandCursor());
    stage.pointerUp(200, 300);
    EXPECT_TRUE(button->norm->visible());
    EXPECT_FALSE(button->over->visible());
    EXPECT_EQ(clicks, 1);

    stage.pointerDown(220, 310);
    stage.pointerMove(400, 310);  // the finger slides off
    EXPECT_TRUE(button->norm->visible());
    stage.pointerMove(190, 290);  // and back on, still down
    EXPECT_TRUE(button->over->visible());
    stage.pointerUp(190, 290);
    EXPECT_TRUE(button->norm->visible());

    // A mouse merely passing over is not a touch.
    stage.pointerMove(400, 310);
    stage.pointerMove(200, 300);
    EXPECT_TRUE(button->norm->visible());
    EXPECT_EQ(stage.hitTarget(200, 300), button.get());  // the pictures never take the touch themselves
}

TEST_F(ButtonBaseTest, WithoutAPressedImageTheButtonShrinksAboutItsCentre) {
    auto button = placed<OpenButton>("btn_plain", TextInfo{.txt = "Go"});
    ASSERT_TRUE(button->text);
    // The width is cut to whole pixels, halved and rounded to the left: 25.6 gives 25, then -12.5,
    // then -13.
    EXPECT_EQ(button->text->x(), std::floor(-std::trunc(button->text->width()) / 2));
    EXPECT_NEAR(button->text->y() + button->text->height() / 2, Size::sf(3), 1);
    auto& stage = *phone.stage;

    stage.pointerDown(200, 300);
    EXPECT_DOUBLE_EQ(button->scaleX(), 0.95);
    EXPECT_DOUBLE_EQ(button->scaleY(), 0.95);
    EXPECT_EQ(button->x(), 200);
    stage.pointerMove(400, 300);
    EXPECT_EQ(button->scaleX(), 1);
    stage.pointerUp(400, 300);

    // The press takes 5 percent off the button's own scale, 2 * 0.95 = 1.9, and the release goes
    // back to 2, not to 1.
    button->scale(2);
    stage.pointerDown(200, 300);
    EXPECT_DOUBLE_EQ(button->scaleX(), 1.9);
    stage.pointerUp(200, 300);
    EXPECT_DOUBLE_EQ(button->scaleX(), 2);

    // Without a text the label leaves the display list too; the one child left is the image.
    button->update_txt(std::nullopt);
    EXPECT_FALSE(button->text);
    EXPECT_EQ(button->numChildren(), 1);
}

TEST_F(ButtonBaseTest, ADisabledButtonGivesNoFeedbackNorHandButStillClicks) {
    auto button = placed<OpenButton>("btn_plain", std::nullopt, "btn_plain_down");
    countClicks(*button);
    auto& stage = *phone.stage;

    // Disabled while held, it keeps looking pressed.
    stage.pointerDown(200, 300);
    button->disable();
    stage.pointerUp(200, 300);
    EXPECT_TRUE(button->over->visible());
    EXPECT_EQ(clicks, 1);

    // Enabling again and one full press bring the normal image back, so the next disable starts
    // from an unpressed button.
    button->enable();
    stage.pointerDown(200, 300);
    stage.pointerUp(200, 300);
    EXPECT_TRUE(button->norm->visible());
    button->disable();
    stage.pointerDown(200, 300);
    EXPECT_TRUE(button->norm->visible());
    EXPECT_FALSE(button->over->visible());
    EXPECT_FALSE(stage.wantsHandCursor());
    stage.pointerUp(200, 300);
    // One for each of the three presses, two of which were released while disabled.
    EXPECT_EQ(clicks, 3);

    // Leaving the stage disables it for good.
    button->enable();
    stage.removeChild(button);
    EXPECT_FALSE(button->buttonMode());
}

TEST_F(ButtonBaseTest, TheOnOffTileSwapsItsIconsAndItsPressedTile) {
    auto tile = placed<OpenSelect>(TextInfo{.txt = "A label far too long to fit the tile"}, "icon_currency", "icon_currency_pound");
    countClicks(*tile);
    // Both icons show until selected() or unselected() is first called; from then on exactly one
    // does.
    EXPECT_TRUE(tile->norm_tag->visible());
    EXPECT_TRUE(tile->over_tag->visible());
    double tileW = tile->norm->width(), tileH = tile->norm->height();
    // The long label is scaled down to 80 percent of the tile's width; textWidth() is unscaled, so
    // the scale is multiplied in.
    EXPECT_NEAR(tile->label->textWidth() * tile->label->scaleX(), 0.8 * tileW, 1e-9);
    EXPECT_LE(tile->norm_tag->width(), 0.4 * tileW + 1e-9);
    EXPECT_NEAR(tile->norm_tag->height(), 0.4 * tileH, 1e-9);
    EXPECT_NEAR(tile->norm_tag->y(), -0.15 * tileH, 1e-9);

    tile->selected();
    EXPECT_TRUE(tile->norm_tag->visible());
    EXPECT_FALSE(tile->over_tag->visible());
    tile->unselected();
    EXPECT_FALSE(tile->norm_tag->visible());
    EXPECT_TRUE(tile->over_tag->visible());

    // Pressed on the tile away from its icons and label, whose look swaps under the finger.
    auto& stage = *phone.stage;
    stage.pointerDown(160, 270);
    EXPECT_TRUE(tile->over->visible());
    stage.pointerUp(160, 270);
    EXPECT_TRUE(tile->norm->visible());
    EXPECT_EQ(clicks, 1);
    // Disabled while held, it returns to the normal tile.
    stage.pointerDown(200, 300);
    tile->disable();
    EXPECT_TRUE(tile->norm->visible());
    EXPECT_FALSE(tile->over->visible());
    stage.pointerUp(200, 300);
}

}  // namespace
