/*
 * Checks that AppHost holds queued input until frame() runs, then delivers the pointer, the device
 * notices and ENTER_FRAME in that order. Listeners append to one shared log, whose order is the
 * result. The application object is a singleton, so the exit request is cleared at both ends of
 * the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToggleButton.h"
#include "platform/backend/AppHost.h"
#include "platform/core/Runtime.h"

using namespace platform;

TEST(AppHost, DeviceNoticesArriveInTheNextFramesInputPhaseAfterThePointer) {
    auto& app = NativeApplication::instance();
    app.clearExitRequest();
    auto stage = Stage::create(100, 100);
    auto button = ToggleButton::make(0, 0, 50);
    stage->addChild(button);
    AppHost host(stage);

    std::vector<std::string> log;
    std::vector<ListenerId> ids;
    for (const char* type : {events::KEY_DOWN, events::DEACTIVATE, events::ACTIVATE, events::EXITING})
        ids.push_back(app.addEventListener(type, [&log](Event& e) { log.push_back(e.type()); }));
    button->addEventListener(events::MOUSE_DOWN, [&log](Event&) { log.push_back("mouseDown"); });
    stage->addEventListener(events::ENTER_FRAME, [&log](Event&) { log.push_back("enterFrame"); });

    host.queueKey(keys::BACK_ALT);
    host.queueDeactivate();
    host.queueActivate();
    // Queued last yet expected first in the log, which shows that the pointer does not wait its
    // turn behind the notices.
    host.queuePointer(Stage::PointerKind::Down, 10, 10);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(host.finished());

    host.frame(10);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown", "keyDown", "deactivate", "activate", "enterFrame"}));
    // Nobody cancelled the Back key (its other code): the app leaves.
    EXPECT_TRUE(host.finished());

    log.clear();
    // Without this, finished() could still be true from the Back key and prove nothing about the
    // exiting notice.
    app.clearExitRequest();
    host.queueExiting();
    host.frame(10);
    EXPECT_EQ(log, (std::vector<std::string>{"exiting", "enterFrame"}));
    EXPECT_TRUE(host.finished());

    // These listeners hold a reference to the local log, and the application outlives it.
    for (auto id : ids) app.removeEventListener(id);
    app.clearExitRequest();
}
