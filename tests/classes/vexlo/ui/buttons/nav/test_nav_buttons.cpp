/*
 * Checks where the corner buttons of the navigation sit on a 1080 x 1920 stage, how far around
 * their images a touch still counts, and that the pass button looks the same while pressed. A
 * table gives expected sizes and places, and hits are asked of the stage itself, so a button has
 * to be on the stage before it is probed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/game/Phone.h"
#include "classes/managers/Lang.h"
#include "classes/vexlo/ui/buttons/nav/AboutButton.h"
#include "classes/vexlo/ui/buttons/nav/BackButton.h"
#include "classes/vexlo/ui/buttons/nav/CloseButton.h"
#include "classes/vexlo/ui/buttons/nav/HomeButton.h"
#include "classes/vexlo/ui/buttons/nav/PassButton.h"
#include "classes/vexlo/ui/buttons/nav/SettingsButton.h"

namespace {

struct NavCase {
    const char* name;
    std::function<std::shared_ptr<ButtonBase>()> make;
    double imageW, imageH;  // shown: sheet pixels x 1.40625
    // The centre, half a touch area in from two screen edges: a 90 wide image has a 1.6 * 90 = 144
    // wide area and so x = 72, or 1080 - 72 on the right.
    double x, y;
};

TEST(NavButtonsTest, EachSitsInItsCornerWithATouchAreaOfOnePointSixTimesItsImage) {
    phonetest::Phone phone(1080, 1920);
    const NavCase cases[] = {
        {"settings", [] { return platform::make<SettingsButton>(); }, 90, 90, 1080 - 72, 72},
        {"about", [] { return platform::make<AboutButton>(); }, 90, 90, 1080 - 72, 72},
        {"back", [] { return platform::make<BackButton>(); }, 90, 67.5, 72, 54},
        {"home", [] { return platform::make<HomeButton>(); }, 90, 67.5, 72, 54},
        {"close", [] { return platform::make<CloseButton>(); }, 67.5, 67.5, 54, 54},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = c.make();
        phone.stage->addChild(button);
        EXPECT_DOUBLE_EQ(button->x(), c.x);
        EXPECT_DOUBLE_EQ(button->y(), c.y);
        EXPECT_DOUBLE_EQ(button->width(), 1.6 * c.imageW);
        EXPECT_DOUBLE_EQ(button->height(), 1.6 * c.imageH);

        // Just outside the image, inside the touch area; then just outside that.
        EXPECT_EQ(phone.stage->hitTarget(c.x + 0.7 * c.imageW, c.y + 0.7 * c.imageH), button.get());
        // The area reaches 0.8 of the image's size from the centre, so 0.75 is still inside and
        // 0.85 is out; for a 67.5 high image that is 50.6 and 57.4 against 54.
        EXPECT_EQ(phone.stage->hitTarget(c.x - 0.75 * c.imageW, c.y - 0.75 * c.imageH), button.get());
        EXPECT_NE(phone.stage->hitTarget(c.x, c.y + 0.85 * c.imageH), button.get());
        // The touch area's outer corner meets the screen's.
        platform::Rectangle area = button->getBounds(phone.stage.get());
        EXPECT_NEAR(area.y, 0, 1e-9);
        EXPECT_NEAR(c.x > 540 ? area.right() : area.x, c.x > 540 ? 1080 : 0, 1e-9);
        phone.stage->removeChild(button);
    }
    SettingsButton settings;
    EXPECT_EQ(settings.heightWithoutAlpha(), 90);
}

class OpenPass : public PassButton {
public:
    using ButtonBase::text;
};

TEST(NavButtonsTest, ThePassButtonIsLabelledAndShowsNoChangeWhenPressed) {
    phonetest::Phone phone(1080, 1920);
    phone.folders.installed(Lang::TABLE_FILE, "<language><timestamp>0</timestamp><pass>Pass</pass></language>");
    Lang::language(Lang::LANG_EN);
    auto pass = platform::make<OpenPass>();
    ASSERT_TRUE(pass->text);
    TextInfo label{.size = 22, .font = "Impact"};
    EXPECT_EQ(pass->text->width(), BasicText("Pass", label).bitmap()->width());
    // Placed by its size (image and label) before the touch area is drawn.
    label.txt = "Pass";
    // The same image and label without the touch area; measuring this button instead gives the
    // size the position was taken from.
    ButtonBase bare("btn_pass", label, "btn_pass");
    EXPECT_DOUBLE_EQ(pass->x(), 0.5 * bare.width());
    EXPECT_DOUBLE_EQ(pass->y(), 0.5 * bare.height());

    phone.stage->addChild(pass);
    // render() returns a reference, so the picture from before the press is copied and cannot
    // change with the next render.
    auto before = std::make_shared<platform::BitmapData>(200, 120, true, 0);
    before->copyPixels(phone.render(), {0, 0, 200, 120}, {0, 0});
    phone.stage->pointerDown(pass->x(), pass->y());
    const auto& held = phone.render();
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) differing += before->getPixel32(x, y) != held.getPixel32(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(pass->scaleX(), 1);
    phone.stage->pointerUp(pass->x(), pass->y());
}

}  // namespace
