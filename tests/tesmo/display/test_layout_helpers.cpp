/*
 * Checks four small helpers on their own: fitting an object into a box, finding a named point of
 * its bounds, a rectangle that takes touches, and a line-by-line dump of a JSON object. The
 * geometry tests draw a plain white box of known size and compare the results with numbers worked
 * out by hand; the rectangle is tested on a real stage, through both hit testing and rendered
 * pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Graphics.h"
#include "platform/core/Stage.h"
#include "tesmo/display/RectSpirte.h"
#include "tesmo/display/realreference.h"
#include "tesmo/ui/fitArea.h"
#include "tesmo/utils/objectTrace.h"

namespace {

// The rectangle may start away from the shape's origin, which lets a test tell the bounds' corner
// from the shape's own position.
std::shared_ptr<platform::Shape> box(double x, double y, double w, double h) {
    auto s = platform::make<platform::Shape>();
    s->graphics().beginFill(0xFFFFFF);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

struct FitCase {
    double w, h;
    platform::Rectangle space;
    double scale, x, y;
};

// The scale is the smaller of the two ratios: 200 x 100 in 100 x 100 gives min(0.5, 1) = 0.5, a
// height of 50 and so y = (100 - 50) / 2 = 25. The spare room is cut to a whole number before
// halving, and the half is cut again.
TEST(LayoutHelpersTest, FitAreaScalesUniformlyAndCentresInWholePixels) {
    const FitCase cases[] = {
        {200, 100, {0, 0, 100, 100}, 0.5, 0, 25},
        {100, 200, {0, 0, 100, 100}, 0.5, 25, 0},
        {30, 10, {0, 0, 101, 50}, 101 / 30.0, 0, 8},       // (50 - 33.67) cut to 16, halved
        {50, 50, {0, 0, 75, 33}, 0.66, 21, 0},             // (75 - 33) halved
        {50, 50, {0, 0, 75, 32}, 0.64, 21, 0},             // (75 - 32) = 43 halves down to 21
        {200, 100, {500, 400, 100, 100}, 0.5, 0, 25},      // the box's position is not used
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto shape = box(0, 0, c.w, c.h);
        fitArea(*shape, c.space);
        EXPECT_DOUBLE_EQ(shape->scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(shape->scaleY(), c.scale);
        EXPECT_EQ(shape->x(), c.x);
        EXPECT_EQ(shape->y(), c.y);
    }
    // An object without size has no ratio to scale by, so it keeps its scale and position.
    auto empty = platform::make<platform::Sprite>();
    fitArea(*empty, {0, 0, 100, 100});
    EXPECT_EQ(empty->scaleX(), 1);
    EXPECT_EQ(empty->x(), 0);
}

TEST(LayoutHelpersTest, RealReferenceGivesTheCornersAndCentreOfTheOwnBounds) {
    // Drawn from left of and above its origin; its own scale is not applied.
    auto shape = box(-10, -5, 41, 21);
    shape->setX(100);
    shape->setY(50);
    shape->setScaleX(2);
    struct Case {
        const char* code;
        double x, y;
    };
    // The points are the shape's position plus its unscaled bounds: left is 100 - 10 = 90 and
    // right is 90 + 41 = 131, where the scale of 2 would have given other numbers. Half of 41 is
    // cut to 20, so the centre is at 110; half of 21 is cut to 10, giving 55.
    for (Case c : {Case{"TL", 90, 45}, Case{"TC", 110, 45}, Case{"TR", 131, 45}, Case{"BL", 90, 66},
                   Case{"BC", 110, 66}, Case{"BR", 131, 66}, Case{"C", 110, 55}}) {
        SCOPED_TRACE(c.code);
        auto p = realreference(*shape, c.code);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->x, c.x);
        EXPECT_EQ(p->y, c.y);
    }
    // Codes are case-sensitive, and an unknown one gives no point instead of a default corner.
    EXPECT_FALSE(realreference(*shape, "tl"));
    EXPECT_FALSE(realreference(*shape, ""));
    EXPECT_EQ(realreference(*shape)->x, 90);
}

TEST(LayoutHelpersTest, AClearRectangleIsInvisibleYetTakesTouches) {
    auto stage = platform::Stage::create(200, 200);
    // The third argument is the fill's alpha. At 0 nothing shows, as the black pixel below
    // confirms, yet the area still counts for hit testing.
    auto blocker = platform::make<RectSpirte>(platform::Rectangle{20, 30, 100, 50}, 0x000000, 0, 16);
    auto empty = platform::make<RectSpirte>();
    stage->addChild(blocker);
    stage->addChild(empty);
    EXPECT_EQ(blocker->x(), 20);
    EXPECT_EQ(blocker->y(), 30);
    EXPECT_EQ(blocker->width(), 100);
    EXPECT_EQ(blocker->height(), 50);
    EXPECT_EQ(empty->width(), 0);
    EXPECT_EQ(stage->hitTarget(70, 55), blocker.get());
    EXPECT_EQ(stage->hitTarget(10, 55), stage.get());
    EXPECT_EQ(stage->render().getPixel32(70, 55), 0xFF000000u);

    // Drawn again: the old fill goes.
    blocker->draw({0, 0, 10, 10}, 0xFFFFFF, 1);
    EXPECT_EQ(blocker->width(), 10);
    EXPECT_EQ(stage->hitTarget(70, 55), stage.get());
    EXPECT_EQ(stage->render().getPixel32(5, 5), 0xFFFFFFFFu);
    stage->removeChildren();
}

TEST(LayoutHelpersTest, ObjectTraceWritesEachMemberOnlyToADebugLog) {
    nlohmann::json reply = {{"game_id", "12"}, {"ready", true}, {"players", 2}};
    objectTrace(reply);  // no log set: nothing happens
    std::vector<std::string> lines;
    setDebugLog([&](const std::string& line) { lines.push_back(line); });
    objectTrace(reply);
    // The log function refers to the local lines, so it must be taken out before the test returns.
    setDebugLog(nullptr);
    // nlohmann::json keeps an object's members sorted by key, which is why players comes before
    // ready. Strings are written without quotes.
    EXPECT_EQ(lines, (std::vector<std::string>{"game_id = 12", "players = 2", "ready = true"}));
}

}  // namespace
