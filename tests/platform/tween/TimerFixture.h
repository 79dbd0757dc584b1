#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"
#include "support/Reset.h"

namespace tweentest {

// A plain tween target: two numbers, named for Tween::to through tweenAccessor below.
struct Box {
    double x = 0;
    double y = 0;
    double alpha = 1;
};

inline platform::TweenAccessor tweenAccessor(Box& b, std::string_view name) {
    Box* p = &b;
    if (name == "x") return {[p] { return p->x; }, [p](double v) { p->x = v; }};
    if (name == "y") return {[p] { return p->y; }, [p](double v) { p->y = v; }};
    if (name == "alpha") return {[p] { return p->alpha; }, [p](double v) { p->alpha = v; }};
    return {};
}

// Not make_shared: the object then has its own allocation, so a write after it has gone is a
// use after free the sanitizer reports, not a write into a still-allocated control block.
template <class T>
std::shared_ptr<T> ownAllocation() {
    return std::shared_ptr<T>(new T());
}

// Fresh virtual clock and no timers left from another test; errors that reach the hook are
// collected so a test can assert on them (and none are expected unless it says so).
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetRuntime();
        platform::setUncaughtErrorHook(
            [this](const std::string&, const std::string& message) { errors.push_back(message); });
    }
    void TearDown() override {
        support::resetRuntime();
        EXPECT_EQ(errors.size(), expectedErrors);
    }

    static void frame(double ms = 100) { platform::runtime().runFrame(ms); }
    static void frames(int n, double ms = 100) {
        for (int i = 0; i < n; ++i) frame(ms);
    }

    std::vector<std::string> errors;
    std::size_t expectedErrors = 0;
};

}  // namespace tweentest
