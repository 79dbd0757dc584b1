/*
 * Builds covers on a simulated phone and checks what can be pinned down despite their random look:
 * the ranges the marks fall in, their motion frame by frame, and the panel's pixels. The fixture's
 * cover() stores the animation setting, builds a cover and puts it on the stage. Taking the cover
 * off the stage ends its tweens, which the tests confirm through the global tween count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "classes/managers/Save.h"
#include "classes/vexlo/game/Cover.h"
#include "classes/vexlo/game/PlayContent.h"
#include "platform/tween/Tween.h"

namespace {

using phonetest::Phone;

// 540 x 960: the picture area is 540 x 303; sf(5) = 6.
class CoverTest : public ::testing::Test {
protected:
    std::shared_ptr<Cover> cover(bool animate) {
        // Stored before the cover exists, so that its creation already finds the wanted setting.
        Save::play_anim(animate);
        auto c = platform::make<Cover>();
        c->create_cover({0, 0, 540, 303});
        phone.stage->addChild(c);
        return c;
    }
    Phone phone{540, 960, playtest::content()};
};

TEST_F(CoverTest, EightMarksEachInItsOwnEighthTurnedAndScaledAtRandom) {
    for (bool animate : {true, false}) {
        SCOPED_TRACE(animate ? "animations on" : "animations off");
        // Gathered over 160 marks per setting, because the eight marks of a single cover could all
        // turn the same way by chance.
        std::set<double> rotations;
        for (int run = 0; run < 20; ++run) {
            auto c = cover(animate);
            ASSERT_EQ(c->marks().size(), 8u);
            for (int i = 0; i < 8; ++i) {
                auto& m = *c->marks()[i];
                EXPECT_EQ(c->getChildAt(i).get(), &m);  // each above the panel and the ones before
                // 540 / 8 = 67.5 is cut to 67, so mark 2, for example, must have its x at 134 or
                // more and below 201.
                EXPECT_GE(m.x(), 67 * i);
                EXPECT_LT(m.x(), 67 * (i + 1));
                EXPECT_GE(m.y(), 6);
                EXPECT_LE(m.y(), 303 - 6);
                double r = std::fabs(m.rotation());
                EXPECT_EQ(r, std::trunc(r));
                EXPECT_GE(r, 10);
                EXPECT_LE(r, 29);
                rotations.insert(m.rotation());
                EXPECT_GE(m.scaleX(), 0.5);
                EXPECT_LT(m.scaleX(), 1);
                EXPECT_EQ(m.scaleX(), m.scaleY());
            }
            EXPECT_EQ(c->wobbles().size(), animate ? 8u : 0u);
            phone.stage->removeChild(c);
        }
        EXPECT_TRUE(*rotations.begin() < 0 && *rotations.rbegin() > 0);  // both ways
    }
    EXPECT_EQ(platform::Tween::activeCount(), 0u);
}

TEST_F(CoverTest, TheMarksWobbleBackAndForthUntilTheCoverLeavesTheDisplay) {
    auto c = cover(true);
    auto& m = *c->marks()[0];
    double start = m.rotation();
    std::set<bool> sides;
    for (int i = 0; i < 120; ++i) {
        Phone::frames(1);
        // The starting angle is also the widest; the tiny allowance covers floating-point rounding
        // at the turning point.
        EXPECT_LE(std::fabs(m.rotation()), std::fabs(start) + 1e-9);
        sides.insert(m.rotation() * start > 0);
    }
    EXPECT_EQ(sides.size(), 2u);  // it turned over to the other side and back
    EXPECT_EQ(platform::Tween::activeCount(), 8u);
    phone.stage->removeChild(c);
    EXPECT_EQ(platform::Tween::activeCount(), 0u);
    double r = m.rotation();
    Phone::seconds(3);
    EXPECT_EQ(m.rotation(), r);

    auto still = cover(false);
    double s = still->marks()[3]->rotation();
    Phone::seconds(3);
    EXPECT_EQ(still->marks()[3]->rotation(), s);
    EXPECT_EQ(platform::Tween::activeCount(), 0u);
}

TEST_F(CoverTest, ThePanelIsOpaqueNavyOverTheWholeRectangle) {
    auto c = cover(false);
    // The marks lie at random places and could hide a sampled pixel.
    for (auto& m : c->marks()) m->setVisible(false);
    const auto& frame = phone.render();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{539, 302}, std::pair{270, 150}})
        EXPECT_EQ(frame.getPixel32(x, y), 0xFF172159u) << x << "," << y;
    EXPECT_NE(frame.getPixel32(270, 304), 0xFF172159u);
}

}  // namespace
