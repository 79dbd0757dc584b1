/*
 * Drives a fifteen-box pyramid on a simulated phone with taps and advanced time, then reads back
 * which face each box shows, where the amount strips stand and which box numbers the signal
 * reported. PyramidPhone builds the pyramid and taps its boxes; faceOf() reduces a box's three
 * faces to one word. Several numberings meet here: boxes count 1 to 15 from the bottom left, the
 * face vectors run from box 15 down to box 1, rows count from the top and strips from the bottom.
 * A box answers taps only while enable_pyramid_layer() has its row open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "classes/Embed.h"
#include "support/game/Phone.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/game/Pyramid.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tween.h"

namespace {

using platform::make;

// The controls' test sheet plus the three box faces, on a phone of the given size.
class PyramidPhone {
public:
    PyramidPhone(int w = 540, int h = 960)
        : phone(w, h, {.frames = {{"btn_pyramid_active", 40, 40, phonetest::solid(phonetest::kGreen)},
                                  {"btn_pyramid_highlight", 40, 40, phonetest::solid(phonetest::kYellow)},
                                  {"btn_pyramid_inactive", 40, 40, phonetest::solid(phonetest::kRed)}}}) {}

    // The boxes are centred on the pyramid's own origin, so the origin goes to the middle of the
    // stage, cut to a whole pixel. Without strips the pyramid must still open its rows, which some
    // cases check.
    std::shared_ptr<Pyramid> build(int s, bool strips = true) {
        auto p = make<Pyramid>();
        p->setX(std::floor(phone.stage->stageWidth() / 2.0));
        p->setY(100);
        p->create(s);
        if (strips) p->create_strips({"150", "300", "600", "1200", "2400"});
        phone.stage->addChild(p);
        return p;
    }
    // A tap on the centre of a box.
    void tap(const Pyramid& p, int box) {
        // centreOf() answers in the pyramid's coordinates. Adding its position is enough to reach
        // stage coordinates, because it sits directly on the stage, neither scaled nor turned by
        // build().
        platform::Point c = p.centreOf(box);
        phone.stage->pointerDown(p.x() + c.x, p.y() + c.y);
        phone.stage->pointerUp(p.x() + c.x, p.y() + c.y);
    }

    phonetest::Phone phone;
    // Must stay declared after phone: members are initialised in order of declaration, and this
    // refers to a part of it.
    std::vector<std::string>& faults = phone.faults;
};

// Turns a box number into its place in the face vectors: box 15 is at 0, box 8 at 7 and box 1 at
// 14.
int indexOf(int box) { return Pyramid::BOXES - box; }

// Which face shows: the chosen one when visible, else the open or locked one at alpha 1.
std::string faceOf(const Pyramid& p, int box) {
    // The chosen face is asked first, so it wins whatever the other two show. A face at partial
    // alpha counts as neither open nor locked, so a box caught between the two gives "none".
    int i = indexOf(box);
    if (p.highlightVec[i]->visible()) return "chosen";
    if (p.activeVec[i]->visible() && p.activeVec[i]->alpha() == 1) return "open";
    if (p.inactiveVec[i]->visible() && p.inactiveVec[i]->alpha() == 1) return "locked";
    return "none";
}

TEST(PyramidTest, BoxesStandInFiveRowsCentredOnTheOrigin) {
    struct Case {
        int s;
        std::vector<double> bottomX;  // boxes 1 to 5
        double bottomY, topY;
    };
    // With s = 101, h is 101 / 2 = 50 in whole numbers. A row's centre lies at row x s - h, so the
    // bottom row is at 5 x 101 - 50 = 455 and the top one at 51.
    const Case cases[] = {
        {100, {-200, -100, 0, 100, 200}, 450, 50},
        {101, {-204, -103, -2, 99, 200}, 455, 51},  // h = 50: the odd pixel goes to the left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("s = " + std::to_string(c.s));
        PyramidPhone t;
        auto p = t.build(c.s, false);
        ASSERT_EQ(p->activeVec.size(), 15u);
        for (int box = 1; box <= 5; ++box) {
            EXPECT_EQ(p->centreOf(box).x, c.bottomX[box - 1]);
            EXPECT_EQ(p->centreOf(box).y, c.bottomY);
        }
        EXPECT_EQ(p->centreOf(15).x, 0);
        EXPECT_EQ(p->centreOf(15).y, c.topY);
        int h = c.s / 2;
        for (int box = 1; box <= 15; ++box) {
            int row = Pyramid::rowOf(box);
            platform::Point at = p->centreOf(box);
            EXPECT_EQ(at.y, row * c.s - h) << box;
            for (auto* vec : {&p->activeVec, &p->highlightVec, &p->inactiveVec}) {
                auto& f = *(*vec)[indexOf(box)];
                // Measured in the pyramid's coordinates, the same ones centreOf() uses, so the two
                // can be compared directly.
                auto b = f.getBounds(p.get());
                // A square of 1.1 s on the box's centre (the open face's number lies inside it);
                // the picture's anchor is whole sheet pixels, so the centre may be a pixel off.
                EXPECT_NEAR(b.width, 1.1 * c.s, 1e-6) << box;
                EXPECT_NEAR(b.height, 1.1 * c.s, 1e-6) << box;
                EXPECT_NEAR(b.x + b.width / 2, at.x, 1) << box;
                EXPECT_NEAR(b.y + b.height / 2, at.y, 1) << box;
            }
        }
        // Rows of 1, 2, 3, 4 and 5 boxes, each box s right of its left neighbour.
        EXPECT_EQ(Pyramid::rowOf(15), 1);
        // Numbers rise from left to right and from the bottom row up: 1 to 5, 6 to 9, 10 to 12, 13
        // and 14, then 15 alone at the top.
        EXPECT_EQ(Pyramid::rowOf(13), 2);
        EXPECT_EQ(Pyramid::rowOf(12), 3);
        EXPECT_EQ(Pyramid::rowOf(6), 4);
        EXPECT_EQ(Pyramid::rowOf(5), 5);
        EXPECT_EQ(p->centreOf(14).x - p->centreOf(13).x, c.s);
        EXPECT_TRUE(t.faults.empty());
    }
}

TEST(PyramidTest, OpenFacesCarryTheirNumberAndLieAboveTheOthers) {
    PyramidPhone t;
    auto p = t.build(100, false);
    // Starts above every valid child index and sinks to the lowest open face. The other faces are
    // compared in a second loop, because the lowest index is known only after all fifteen have
    // been seen.
    int lowestOpen = p->numChildren();
    for (int i = 0; i < 15; ++i) {
        int box = 15 - i;
        auto& open = *p->activeVec[i];
        EXPECT_EQ(open.name(), std::to_string(box));
        // With its children closed to the mouse, a tap on the number text counts as a tap on the
        // face itself.
        EXPECT_FALSE(open.mouseChildren());
        bool numbered = false;
        for (auto& child : open.children())
            if (auto text = std::dynamic_pointer_cast<platform::TextField>(child)) numbered = text->text() == std::to_string(box);
        EXPECT_TRUE(numbered) << box;
        lowestOpen = std::min(lowestOpen, p->getChildIndex(&open));
        EXPECT_FALSE(p->highlightVec[i]->visible());
        EXPECT_FALSE(p->highlightVec[i]->mouseEnabled());
        EXPECT_EQ(p->inactiveVec[i]->alpha(), 0);
        EXPECT_FALSE(p->inactiveVec[i]->mouseEnabled());
        EXPECT_EQ(faceOf(*p, box), "open");
    }
    for (int i = 0; i < 15; ++i) {
        EXPECT_LT(p->getChildIndex(p->highlightVec[i].get()), lowestOpen);
        EXPECT_LT(p->getChildIndex(p->inactiveVec[i].get()), lowestOpen);
    }
    // Built, nothing answers taps.
    int heard = 0;
    p->signal.add([&](int) { ++heard; });
    for (int box = 1; box <= 15; ++box) t.tap(*p, box);
    EXPECT_EQ(heard, 0);
}

TEST(PyramidTest, OpeningARowGreysTheRowsAboveAndSlidesInTheStripsBelow) {
    struct Case {
        int row;
        bool strips;
        std::set<int> slid;  // layers whose strips move in
    };
    // Opening row r slides in layers 1 to 5 - r, so row 3 brings strips 1 and 2. Rows 0 and 6 lie
    // outside the pyramid: 0 leaves every box open and brings all five strips, 6 locks every box
    // and brings none, and in both cases no box answers.
    const Case cases[] = {
        {5, true, {}}, {4, true, {1}}, {3, true, {1, 2}}, {1, true, {1, 2, 3, 4}},
        {0, true, {1, 2, 3, 4, 5}}, {6, true, {}}, {6, false, {}}, {3, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + (c.strips ? " with strips" : " without strips"));
        PyramidPhone t;
        auto p = t.build(100, c.strips);
        std::vector<int> heard;
        p->signal.add([&](int box) { heard.push_back(box); });
        p->enable_pyramid_layer(c.row);
        // Long enough for the slides to end, so the strips can be compared with their exact
        // resting places.
        platform::runtime().advanceMs(600);
        for (int box = 1; box <= 15; ++box)
            EXPECT_EQ(faceOf(*p, box), Pyramid::rowOf(box) >= c.row ? "open" : "locked") << box;
        for (std::size_t k = 1; k <= p->strips().size(); ++k) {
            double x = p->strips()[k - 1]->x();
            EXPECT_EQ(x, c.slid.count(int(k)) ? p->stripShownX() : p->stripHiddenX(int(k))) << "strip " << k;
        }
        // Only the open row answers; a tap chooses the box and reports its number.
        std::vector<int> expected;
        // All fifteen boxes are tapped, in rising order. For row 4 the signal must report 6, 7, 8
        // and 9: choosing one box does not close the rest of its row.
        for (int box = 1; box <= 15; ++box) {
            t.tap(*p, box);
            if (Pyramid::rowOf(box) == c.row) expected.push_back(box);
        }
        EXPECT_EQ(heard, expected);
        for (int box : expected) EXPECT_EQ(faceOf(*p, box), "chosen");
        EXPECT_TRUE(t.faults.empty());
    }
}

TEST(PyramidTest, ATapOnBoxEightOfRowFourChoosesItAndDispatchesEight) {
    PyramidPhone t;
    auto p = t.build(100);
    std::vector<int> heard;
    p->signal.add([&](int box) { heard.push_back(box); });
    p->enable_pyramid_layer(4);
    t.tap(*p, 8);
    EXPECT_EQ(heard, std::vector<int>{8});
    EXPECT_EQ(faceOf(*p, 8), "chosen");
    EXPECT_EQ(faceOf(*p, 7), "open");
}

TEST(PyramidTest, HighlightCountsFromZeroAndAChosenBoxStaysChosenThroughLaterRows) {
    PyramidPhone t;
    auto p = t.build(100);
    // The argument is the box number less one, while the signal reports the box number itself. So
    // 14 means box 15 at vector place 0, and 3 means box 4 at place 11.
    p->highlight_btn(14);
    EXPECT_TRUE(p->highlightVec[0]->visible());
    EXPECT_EQ(faceOf(*p, 15), "chosen");
    p->highlight_btn(3);
    EXPECT_TRUE(p->highlightVec[11]->visible());
    EXPECT_EQ(faceOf(*p, 4), "chosen");
    // Valid arguments run from 0 to 14. These three lie outside that range, and the calls must
    // simply return.
    p->highlight_btn(15);
    p->highlight_btn(-1);
    p->remove_highlight_btn(99);

    std::vector<int> heard;
    p->signal.add([&](int box) { heard.push_back(box); });
    p->remove_highlight_btn(14);
    p->remove_highlight_btn(3);
    // Box 2 is chosen while its row is open. Once row 4 opens, row 5 no longer answers, so the
    // later taps on boxes 2 and 1 add nothing to the one report.
    p->enable_pyramid_layer(5);
    t.tap(*p, 2);
    p->enable_pyramid_layer(4);
    EXPECT_EQ(faceOf(*p, 2), "chosen");
    t.tap(*p, 2);
    t.tap(*p, 1);
    EXPECT_EQ(heard, std::vector<int>{2});
    // Given back, it takes the face its row has now: open below the open row, locked above it.
    p->remove_highlight_btn(1);
    EXPECT_EQ(faceOf(*p, 2), "open");
    p->enable_pyramid_layer(3);
    // Box 14 stands in row 2, above the open row 3. The row is opened again while the box is
    // chosen, and the locked face must still come out when the choice is taken back.
    p->highlight_btn(13);
    p->enable_pyramid_layer(3);
    p->remove_highlight_btn(13);
    EXPECT_EQ(faceOf(*p, 14), "locked");
}

TEST(PyramidTest, StripsLieAcrossTheirLayersAndSlideInAndOut) {
    // An odd width makes the halving visible: -541 / 2 = -270.5 goes down to -271, where cutting
    // the fraction would give -270.
    PyramidPhone t(541, 960);
    auto p = t.build(100);
    ASSERT_EQ(p->strips().size(), 5u);
    const std::string amounts[] = {"150", "300", "600", "1200", "2400"};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE("strip " + std::to_string(k));
        auto& strip = *p->strips()[k - 1];
        // Strip 1 lies across the bottom row and strip 5 across the top one, each sf(3) below its
        // row's upper edge.
        EXPECT_EQ(strip.y(), (5 - k) * 100 + Size::sf(3));
        // Odd strips wait off the right side at 811.5 and even ones off the left at -811.5, so
        // neighbours slide in from opposite sides.
        EXPECT_EQ(strip.x(), (k % 2 ? 1.5 : -1.5) * 541);
        auto b = strip.getBounds(&strip);
        EXPECT_EQ(b.width, 541);
        EXPECT_NEAR(b.height, 92, 1e-9);
        // The amount twice: black, then yellow sf(1) lower.
        std::vector<std::shared_ptr<platform::TextField>> texts;
        for (auto& child : strip.children())
            if (auto text = std::dynamic_pointer_cast<platform::TextField>(child)) texts.push_back(text);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0]->text(), amounts[k - 1]);
        EXPECT_EQ(texts[1]->text(), amounts[k - 1]);
        EXPECT_EQ(texts[0]->defaultTextFormat().color, 0x000000u);
        EXPECT_EQ(texts[1]->defaultTextFormat().color, 0xFAE445u);
        EXPECT_EQ(texts[1]->y() - texts[0]->y(), Size::sf(1));
        EXPECT_NEAR(texts[0]->x() + texts[0]->width() / 2, 270.5, 1);
        // The strips are the last five children in order, so they are drawn over all the boxes.
        EXPECT_EQ(p->getChildIndex(&strip), p->numChildren() - 5 + k - 1);
    }
    // Shown, a strip stands at minus half the screen, halved towards minus infinity.
    EXPECT_EQ(p->stripShownX(), -271);
    p->show_strip(2);
    platform::runtime().advanceMs(200);
    // Strip 2 comes from the left, so partway through its slide it must be between -811.5 and
    // -271.
    double midway = p->strips()[1]->x();
    EXPECT_GT(midway, -1.5 * 541);
    EXPECT_LT(midway, -271);
    // Removing ends the slide at its end point first, then slides every strip out.
    p->remove_strips();
    EXPECT_EQ(p->strips()[1]->x(), -271);
    platform::runtime().advanceMs(600);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(p->strips()[k - 1]->x(), p->stripHiddenX(k));
    // Strips count from 1 to 5; numbers just outside that range must be ignored without a fault.
    p->show_strip(0);
    p->show_strip(6);
    EXPECT_TRUE(t.faults.empty());
}

TEST(PyramidTest, OffTheDisplayNoBoxAnswersAndNoOneListens) {
    PyramidPhone t;
    auto p = t.build(100);
    int heard = 0;
    p->signal.add([&](int) { ++heard; });
    // Opening row 1 starts the slides of strips 1 to 4, and the pyramid leaves the stage before
    // any time has passed.
    p->enable_pyramid_layer(1);
    t.phone.stage->removeChild(p);
    EXPECT_EQ(p->signal.numListeners(), 0u);
    for (auto& open : p->activeVec) EXPECT_FALSE(open->hasEventListener(platform::events::CLICK));
    // As long as a full slide needs, so a tween that had survived the removal would have brought
    // its strip to the shown place.
    platform::runtime().advanceMs(600);
    // The strips' slides ended where they stood.
    for (int k = 1; k <= 4; ++k) EXPECT_NE(p->strips()[k - 1]->x(), p->stripShownX());
    // Coming back to the stage does not open the row again. A new listener is added because
    // removal dropped the first one, and without it a count of 0 would prove nothing.
    t.phone.stage->addChild(p);
    p->signal.add([&](int) { ++heard; });
    t.tap(*p, 15);
    EXPECT_EQ(heard, 0);
}

}  // namespace
