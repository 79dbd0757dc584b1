/*
 * Checks the facts a Device reports, its defaults and that a heap size request is answered through
 * a callback on a later frame. The timing tests run the shared runtime's frames by hand after
 * resetting its clock.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/io/Device.h"

TEST(Device, DefaultsToThePortraitPhoneAndTakesTheBackendsFacts) {
    platform::Device device;
    EXPECT_EQ(device.screenWidth(), 540);
    EXPECT_EQ(device.screenHeight(), 960);
    EXPECT_EQ(device.dpi(), 160);
    EXPECT_EQ(device.heapSize(), "256m");
    EXPECT_TRUE(device.os().ends_with(" desktop")) << device.os();
    device.setScreen(720, 1280, 320);
    EXPECT_EQ(device.screenWidth(), 720);
    EXPECT_EQ(device.screenHeight(), 1280);
    EXPECT_EQ(device.dpi(), 320);
}

TEST(Device, HeapSizeIsAnsweredOnALaterFrame) {
    auto& rt = platform::runtime();
    rt.resetClock();
    platform::Device device;
    device.setHeapSize("512m");
    std::optional<std::string> answer;
    int calls = 0;
    device.requestHeapSize([&](std::string size) {
        answer = std::move(size);
        ++calls;
    });
    // Still empty here, so the callback did not run inside the request itself.
    EXPECT_EQ(answer, std::nullopt);
    rt.runFrame();
    EXPECT_EQ(answer, "512m");
    rt.advanceFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST(Device, HeapSizeAskedDuringAFrameWaitsForTheNext) {
    auto& rt = platform::runtime();
    rt.resetClock();
    std::optional<std::string> answer;
    bool asked = false;
    auto ticker = rt.addTicker(platform::Runtime::Phase::EnterFrame, [&](double) {
        // The ticker runs on each frame; without this guard the second frame would ask again.
        if (asked) return;
        asked = true;
        platform::device().requestHeapSize([&](std::string size) { answer = std::move(size); });
    });
    rt.runFrame();
    EXPECT_EQ(answer, std::nullopt);
    rt.runFrame();
    EXPECT_EQ(answer, "256m");
    // The ticker's lambda refers to locals of this test, so it must be gone before they are.
    rt.removeTicker(ticker);
}
