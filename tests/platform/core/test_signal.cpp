/*
 * Checks the order, removal and error rules of Signal by letting listeners change the signal while
 * it is dispatching. Listeners record their calls in locals, and later dispatches show which of
 * them are still connected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Signal.h"

using platform::Signal;

TEST(Signal, OrderOnceAndRemoveDuringDispatch) {
    Signal<int> sig;
    std::vector<std::string> log;
    // Declared ahead of the listeners so that the first can capture it; it is filled in before any
    // dispatch.
    platform::Connection second;
    sig.add([&](int v) { log.push_back("a" + std::to_string(v)); second.disconnect(); });
    second = sig.add([&](int v) { log.push_back("b" + std::to_string(v)); });
    sig.addOnce([&](int v) {
        log.push_back("c" + std::to_string(v));
        sig.add([&](int w) { log.push_back("late" + std::to_string(w)); });
    });
    // The first round disconnects b before its turn, and "late", added during the round, waits for
    // the second. By then c has used up its single call.
    sig.dispatch(1);
    sig.dispatch(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c1", "a2", "late2"}));
    EXPECT_EQ(sig.numListeners(), 2u);
}

TEST(Signal, KeyedAddIsIdempotentAndRemovable) {
    Signal<> sig;
    int calls = 0;
    int owner = 0;
    Signal<>::Key key{&owner, 7};
    sig.add(key, [&] { ++calls; });
    // Must neither replace nor join the first listener; either would push the count to 100 or
    // more.
    sig.add(key, [&] { calls += 100; });
    EXPECT_TRUE(sig.has(key));
    sig.dispatch();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sig.remove(key));
    sig.dispatch();
    EXPECT_EQ(calls, 1);
}

TEST(Signal, ScopedConnectionEndsWithOwnerAndThrowingListenerDoesNotStopOthers) {
    Signal<> sig;
    int calls = 0;
    std::string reported;
    platform::setUncaughtErrorHook([&](const std::string&, const std::string& m) { reported = m; });
    sig.add([] { throw std::runtime_error("boom"); });
    {
        platform::ScopedConnection c = sig.add([&] { ++calls; });
        sig.dispatch();
    }
    // The scoped listener left with its block, so the count stays at 1 while the throwing one
    // still runs.
    sig.dispatch();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reported, "boom");
    platform::setUncaughtErrorHook(nullptr);
}

TEST(Signal, RemoveAllDuringDispatchStopsTheRest) {
    Signal<> sig;
    int calls = 0;
    sig.add([&] { ++calls; sig.removeAll(); });
    sig.add([&] { ++calls; });
    sig.dispatch();
    sig.dispatch();
    EXPECT_EQ(calls, 1);
}
