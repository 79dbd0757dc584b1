/*
 * Checks the easing curves as plain functions from progress to value, with no clock or runtime.
 * Two tables list the functions, one singly and one grouped as in, out and in-out, and the tests
 * loop over them to check end points, known values and the symmetry between the forms. A new curve
 * is covered by the general tests once it is added to the tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/tween/Ease.h"

namespace {
using EaseFn = double (*)(double);
namespace ease = platform::ease;

struct NamedEase {
    const char* name;
    EaseFn fn;
};

// The static table is built on the first call and shared afterwards.
const std::vector<NamedEase>& allEases() {
    static const std::vector<NamedEase> eases = {
        {"linear", ease::linear},         {"quadIn", ease::quadIn},         {"quadOut", ease::quadOut},
        {"quadInOut", ease::quadInOut},   {"cubicIn", ease::cubicIn},       {"cubicOut", ease::cubicOut},
        {"cubicInOut", ease::cubicInOut}, {"quartIn", ease::quartIn},       {"quartOut", ease::quartOut},
        {"quartInOut", ease::quartInOut}, {"sineIn", ease::sineIn},         {"sineOut", ease::sineOut},
        {"sineInOut", ease::sineInOut},   {"expoIn", ease::expoIn},         {"expoOut", ease::expoOut},
        {"expoInOut", ease::expoInOut},   {"backIn", ease::backIn},         {"backOut", ease::backOut},
        {"backInOut", ease::backInOut},   {"elasticIn", ease::elasticIn},   {"elasticOut", ease::elasticOut},
        {"elasticInOut", ease::elasticInOut}, {"bounceIn", ease::bounceIn}, {"bounceOut", ease::bounceOut},
        {"bounceInOut", ease::bounceInOut},
    };
    return eases;
}

// Groups the three forms of a curve, so a test can check them against each other. Linear has no
// such forms and is absent from the family table.
struct Family {
    const char* name;
    EaseFn in;
    EaseFn out;
    EaseFn inOut;
};

const std::vector<Family>& families() {
    static const std::vector<Family> f = {
        {"quad", ease::quadIn, ease::quadOut, ease::quadInOut},
        {"cubic", ease::cubicIn, ease::cubicOut, ease::cubicInOut},
        {"quart", ease::quartIn, ease::quartOut, ease::quartInOut},
        {"sine", ease::sineIn, ease::sineOut, ease::sineInOut},
        {"expo", ease::expoIn, ease::expoOut, ease::expoInOut},
        {"back", ease::backIn, ease::backOut, ease::backInOut},
        {"elastic", ease::elasticIn, ease::elasticOut, ease::elasticInOut},
        {"bounce", ease::bounceIn, ease::bounceOut, ease::bounceInOut},
    };
    return f;
}

// The tolerance is tight enough to catch a curve that merely comes close: a bare 2^(10(t - 1)) is
// about 0.001 at 0, so the expo eases have to meet their ends exactly. Otherwise an animation
// would jump at its start or stop short.
TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (const auto& e : allEases()) {
        SCOPED_TRACE(e.name);
        EXPECT_NEAR(e.fn(0), 0.0, 1e-12);
        EXPECT_NEAR(e.fn(1), 1.0, 1e-12);
    }
}

// Expected values worked out by hand from the formulas. For example, quadOut at 0.25 is 1 - 0.75 *
// 0.75 = 0.4375, and expoOut at 0.5 is 1 - 2^-5 = 0.96875. The bounceOut point at 1 / 2.75 is
// where its first arc touches 1, at the seam between two pieces of the curve.
TEST(Ease, KnownPoints) {
    struct Case {
        const char* name;
        EaseFn fn;
        double t;
        double expected;
    };
    const double pi = std::acos(-1.0);
    const std::vector<Case> cases = {
        {"linear", ease::linear, 0.5, 0.5},
        {"linear", ease::linear, 0.3, 0.3},
        {"quadIn", ease::quadIn, 0.5, 0.25},
        {"quadOut", ease::quadOut, 0.5, 0.75},
        {"quadOut", ease::quadOut, 0.25, 0.4375},
        {"quadInOut", ease::quadInOut, 0.25, 0.125},
        {"quadInOut", ease::quadInOut, 0.75, 0.875},
        {"cubicIn", ease::cubicIn, 0.5, 0.125},
        {"cubicOut", ease::cubicOut, 0.5, 0.875},
        {"cubicInOut", ease::cubicInOut, 0.25, 0.0625},
        {"quartOut", ease::quartOut, 0.5, 0.9375},
        {"sineIn", ease::sineIn, 0.5, 1 - std::cos(pi / 4)},
        {"sineOut", ease::sineOut, 0.5, std::sin(pi / 4)},
        {"sineInOut", ease::sineInOut, 0.25, (1 - std::cos(pi / 4)) / 2},
        {"expoOut", ease::expoOut, 0.5, 0.96875},
        {"expoIn", ease::expoIn, 0.5, 0.03125},
        // Back: about 8.8 % past the end half-way out, and below the start early on the way in.
        {"backOut", ease::backOut, 0.5, 1.0876975},
        {"backIn", ease::backIn, 0.2, -0.04645056},
        {"backIn", ease::backIn, 0.5, -0.0876975},
        {"elasticOut", ease::elasticOut, 0.5, 1.015625},
        {"bounceOut", ease::bounceOut, 0.5, 0.765625},
        {"bounceOut", ease::bounceOut, 1 / 2.75, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.t));
        EXPECT_NEAR(c.fn(c.t), c.expected, 1e-9);
    }
}

// Values outside 0 to 1 are wanted here, so clamping the result of an ease would break these
// curves.
TEST(Ease, BackOvershootsTheEndAndUndershootsTheStart) {
    EXPECT_GT(ease::backOut(0.5), 1.0);
    EXPECT_GT(ease::backOut(0.8), 1.0);
    EXPECT_LT(ease::backIn(0.1), 0.0);
    EXPECT_LT(ease::backIn(0.3), 0.0);
    // The in-out form does both.
    EXPECT_LT(ease::backInOut(0.1), 0.0);
    EXPECT_GT(ease::backInOut(0.9), 1.0);
}

TEST(Ease, OutMirrorsInAndInOutIsSymmetric) {
    for (const auto& f : families()) {
        SCOPED_TRACE(f.name);
        EXPECT_NEAR(f.inOut(0.5), 0.5, 1e-12);
        for (int i = 0; i <= 20; ++i) {
            double t = i / 20.0;
            // The out form is the in form turned by half a circle. For quad at 0.25: in(0.75) is
            // 0.5625, and 1 - 0.5625 gives the 0.4375 of quadOut.
            EXPECT_NEAR(f.out(t), 1 - f.in(1 - t), 1e-9) << "t=" << t;
            // The second half of the in-out form must mirror the first in the same way, which also
            // fixes its middle at 0.5.
            EXPECT_NEAR(f.inOut(1 - t), 1 - f.inOut(t), 1e-9) << "t=" << t;
        }
    }
}

TEST(Ease, InOutIsTheInEaseCompressedIntoTheFirstHalf) {
    // Back and elastic widen their overshoot and period for in-out, so they are left out.
    for (const auto& f : families()) {
        // A std::string, so that == below compares the letters and not two pointers.
        std::string name = f.name;
        if (name == "back" || name == "elastic") continue;
        SCOPED_TRACE(name);
        for (int i = 0; i <= 10; ++i) {
            // Runs from 0 to 0.5 in steps of 0.05, so 2 * t stays within the range 0 to 1 of the
            // in form. For quad at 0.25: in(0.5) / 2 = 0.125.
            double t = i / 20.0;
            EXPECT_NEAR(f.inOut(t), f.in(2 * t) / 2, 1e-9) << "t=" << t;
        }
    }
}

}  // namespace
