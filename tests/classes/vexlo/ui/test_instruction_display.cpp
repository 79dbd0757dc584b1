/*
 * Drives the instruction slides with simulated taps and checks their layout, paging and closing.
 * The Slides fixture writes the pictures, sets the saved flag, and puts the display inside an
 * owner sprite, so that a close by the player can be told apart from a removal along with the
 * owner. A tap goes through the stage as pointer down and up, and its effect is read back as the
 * current slide, the visibility of the pictures, the signal count, the flag and the parent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/game/Phone.h"
#include "classes/managers/Save.h"
#include "classes/vexlo/ui/InstructionDisplay.h"
#include "classes/vexlo/ui/buttons/nav/CloseButton.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/image/ImageCodec.h"

namespace {

using platform::make;

// The slides on a 540 x 960 phone, over an owner sprite: about1 of the test content is wide,
// about2 tall, the others square, each its own colour.
class Slides {
public:
    Slides() : phone(kW, kH) {
        const std::pair<int, int> sizes[] = {{6, 40}, {20, 20}, {20, 20}, {20, 20}, {20, 20}};
        // The files are written for the three densities and before the display is made, so
        // whichever density the phone picks finds its pictures. Index 0 is about2, since the file
        // number is i + 2.
        for (const char* d : {"2", "3", "4"})
            for (int i = 0; i < 5; ++i) {
                // The multiplied colour cannot spill into the alpha byte: at i = 4 it is 0xA0F140,
                // so the pixel is 0xFFA0F140 and still opaque.
                platform::BitmapData picture(sizes[i].first, sizes[i].second, true, 0xFF000000u + 0x203040u * (i + 1));
                support::writeBytes(phone.folders.application() / ("embed/about" + std::to_string(i + 2) + "_" + d + ".png"),
                                      platform::encodePng(picture));
            }
        // Set to true so that a close, which clears it, leaves a visible trace.
        Save::show_instructions(true);
        owner = make<platform::Sprite>();
        phone.stage->addChild(owner);
        slides = make<InstructionDisplay>();
        slides->signal.add([this] { ++signals; });
        owner->addChild(slides);
    }
    // The default height keeps ordinary taps off the close button, including those near the left
    // edge. A test that passes its own y must see to that itself.
    void tap(double x, double y = 500) {
        phone.stage->pointerDown(x, y);
        phone.stage->pointerUp(x, y);
    }
    // Finds the button from its current bounds, so it also gives a point to tap once the slides
    // have left the stage.
    void tapClose() {
        auto b = slides->close_button()->getBounds(phone.stage.get());
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    std::vector<bool> shown() const {
        std::vector<bool> r;
        for (auto& s : slides->slides()) r.push_back(s->visible());
        return r;
    }

    static constexpr int kW = 540, kH = 960;
    phonetest::Phone phone;
    std::shared_ptr<platform::Sprite> owner;
    std::shared_ptr<InstructionDisplay> slides;
    int signals = 0;
    // A reference to the phone's own list and not a copy, so faults recorded after construction
    // are seen too.
    std::vector<std::string>& faults = phone.faults;
};

TEST(InstructionDisplayTest, SixPicturesFitIntoFourFifthsOfTheStageUnderTheCloseButton) {
    Slides s;
    ASSERT_EQ(s.slides->slides().size(), 6u);
    EXPECT_TRUE(s.faults.empty());
    // The backdrop: the whole stage, black at half alpha, under everything.
    auto backdrop = s.slides->getChildAt(0);
    auto b = backdrop->getBounds(s.phone.stage.get());
    EXPECT_EQ(b, (platform::Rectangle{0, 0, 540, 960}));
    s.phone.stage->setColor(0xFFFFFF);
    // The pictures stay within x 54 to 486 and y 96 to 864, so this point near the bottom right
    // corner shows the backdrop alone. Half of 255 is 127.5, with room for rounding either way.
    std::uint32_t dimmed = s.phone.render().getPixel32(530, 950);  // black at 0.5 over white
    EXPECT_NEAR(double(dimmed & 0xFF), 127.5, 1.5);
    // The last child is drawn on top, which keeps the button visible above the slides.
    EXPECT_EQ(s.slides->getChildAt(s.slides->numChildren() - 1), s.slides->close_button());
    EXPECT_LT(s.slides->close_button()->x(), 270);
    EXPECT_LT(s.slides->close_button()->y(), 480);

    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE("slide " + std::to_string(i + 1));
        auto& slide = *s.slides->slides()[i];
        EXPECT_EQ(slide.x(), 270);
        EXPECT_DOUBLE_EQ(slide.y(), 96);
        auto r = slide.getBounds(s.phone.stage.get());
        // Top centre on (270, 96), as large as fits 432 x 768.
        EXPECT_NEAR(r.x + r.width / 2, 270, 1e-6);
        EXPECT_NEAR(r.y, 96, 1e-6);
        EXPECT_LE(r.width, 432 + 1e-6);
        EXPECT_LE(r.height, 768 + 1e-6);
        // At least one side must touch its limit, or the picture could have been larger. The 6 x
        // 40 picture is held by its height, 768 / 40 = 19.2, and comes out 115.2 x 768; a square
        // one is held by its width and is 432 x 432.
        EXPECT_TRUE(std::fabs(r.width - 432) < 1e-6 || std::fabs(r.height - 768) < 1e-6);
    }
    EXPECT_EQ(s.shown(), (std::vector<bool>{true, false, false, false, false, false}));
}

TEST(InstructionDisplayTest, TapsPageForwardAndTheLeftFifthPagesBack) {
    struct Case {
        const char* name;
        std::vector<double> taps;
        int slide;
    };
    // 0.2 x 540 = 108: a tap left of it goes back.
    const Case cases[] = {
        {"left on the first", {20}, 0},
        {"forward", {300}, 1},
        {"forward twice, back once", {300, 500, 107}, 1},
        {"on the edge of the left fifth", {108}, 1},
        {"back stops at the first", {300, 10, 10, 10}, 0},
        {"to the sixth", {300, 300, 300, 300, 300}, 5},
        {"back from the sixth", {300, 300, 300, 300, 300, 50}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets new slides, since the current slide and the saved flag would otherwise
        // carry over.
        Slides s;
        for (double x : c.taps) s.tap(x);
        EXPECT_EQ(s.slides->current_slide(), c.slide);
        std::vector<bool> expected(6, false);
        expected[c.slide] = true;
        EXPECT_EQ(s.shown(), expected);
        // Paging alone must leave no trace outside the slides: no signal, the flag still set, and
        // the display still with its owner, even after tapping back on the first slide.
        EXPECT_EQ(s.signals, 0);
        EXPECT_TRUE(Save::show_instructions());
        EXPECT_EQ(s.slides->parent(), s.owner.get());
    }
}

TEST(InstructionDisplayTest, PagingPastTheSixthOrTheCloseButtonClosesThemOnce) {
    struct Case {
        const char* name;
        int forward;  // taps on the right before closing
        bool byButton;
        int slide;    // the slide the close leaves current
    };
    const Case cases[] = {
        {"past the sixth", 6, false, 5},
        {"close on the first", 0, true, 0},
        {"close on the fourth", 3, true, 3},
        {"close on the sixth", 5, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Slides s;
        // Five taps reach the sixth slide, index 5. A sixth tap has nowhere to go and closes the
        // display, so the current slide stays 5.
        for (int i = 0; i < c.forward; ++i) s.tap(400);
        if (c.byButton) s.tapClose();
        EXPECT_EQ(s.signals, 1);
        EXPECT_FALSE(Save::show_instructions());
        EXPECT_EQ(s.slides->parent(), nullptr);
        EXPECT_EQ(s.slides->current_slide(), c.slide);
        // Gone from the stage, they hear nothing more.
        s.tap(400);
        s.tapClose();
        EXPECT_EQ(s.signals, 1);
    }
}

TEST(InstructionDisplayTest, RemovedWithTheirOwnerTheyNeitherSignalNorClearTheFlag) {
    Slides s;
    s.tap(400);
    // Removing the owner takes the slides off the stage without detaching them from it. That is
    // not a close by the player, so the instructions remain due.
    s.phone.stage->removeChild(s.owner);
    EXPECT_EQ(s.signals, 0);
    EXPECT_TRUE(Save::show_instructions());
    EXPECT_EQ(s.slides->parent(), s.owner.get());
    // Their listeners went with them.
    EXPECT_FALSE(s.slides->hasEventListener(platform::events::CLICK));
    EXPECT_FALSE(s.slides->close_button()->hasEventListener(platform::events::CLICK));
}

}  // namespace
