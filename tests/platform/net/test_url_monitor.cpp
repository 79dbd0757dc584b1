/*
 * Checks that a URL monitor gives at most one verdict per start, as a bool sent through its
 * availability signal. Reports come from the frame loop, so the tests pump frames until one
 * arrives and then a little longer to catch a second. Stopping, restarting or destroying the
 * monitor in the middle of a check must silence that check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TestServer.h"
#include "platform/net/UrlMonitor.h"

using namespace std::chrono_literals;
using support::fetch;
using support::get;
using support::pumpFor;
using support::pumpUntil;
using platform::Http;
using platform::UrlMonitor;

namespace {

class UrlMonitorTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(Http::pendingCount(), 0u); }

    // Everything the monitor reported.
    void watch(UrlMonitor& monitor) {
        connection = monitor.availability.add([this](bool available) { reports.push_back(available); });
    }

    support::TestServer server;
    std::vector<bool> reports;
    platform::ScopedConnection connection;
};

}  // namespace

TEST_F(UrlMonitorTest, ReportsOnceWhetherTheUrlAnswers) {
    struct Case {
        std::string url;
        double timeoutMs;
        bool available;
    };
    // The redirect to a file URL counts as available although following it could not succeed, and
    // so does a reply of 200000 bytes. A 404 counts as unavailable even though a server answered.
    std::vector<Case> cases = {
        {server.url("/echo"), 2000, true},
        {server.url("/redirect?to=file:///etc/hostname"), 2000, true},
        {server.url("/big?n=200000&chunked=1"), 2000, true},
        {server.url("/status/404"), 2000, false},
        {"http://127.0.0.1:" + std::to_string(support::unusedPort()) + "/", 2000, false},
        {server.url("/slow"), 300, false},
        {"file:///etc/hostname", 2000, false},
    };
    for (const auto& c : cases) {
        // A new monitor for each case, while connection is a fixture member that outlives it and
        // so must cope with its signal being gone.
        UrlMonitor monitor;
        watch(monitor);
        reports.clear();
        monitor.start(c.url, c.timeoutMs);
        EXPECT_TRUE(monitor.running());
        EXPECT_TRUE(reports.empty()) << "reported inside start()";
        ASSERT_TRUE(pumpUntil([&] { return !reports.empty(); })) << c.url;
        platform::runtime().advanceFrames(3);
        EXPECT_EQ(reports, std::vector<bool>{c.available}) << c.url;
        EXPECT_FALSE(monitor.running());
    }
}

TEST_F(UrlMonitorTest, NothingIsReportedAfterStop) {
    UrlMonitor monitor;
    watch(monitor);
    monitor.start(server.url("/echo"), 2000);
    platform::runtime().runFrame();
    monitor.stop();
    EXPECT_FALSE(monitor.running());
    // This request is answered after the stop, so a report from the stopped check would have had
    // time to arrive.
    auto control = fetch(get(server.url("/echo")));
    ASSERT_TRUE(control.response.ok);
    pumpFor(50ms);
    EXPECT_TRUE(reports.empty());
}

TEST_F(UrlMonitorTest, RestartReportsOnlyTheNewCheck) {
    UrlMonitor monitor;
    watch(monitor);
    // This check would report false, so a lone true proves that the second start dropped it.
    monitor.start("http://127.0.0.1:" + std::to_string(support::unusedPort()) + "/", 2000);
    monitor.start(server.url("/echo"), 2000);
    ASSERT_TRUE(pumpUntil([&] { return !reports.empty(); }));
    pumpFor(50ms);
    EXPECT_EQ(reports, std::vector<bool>{true});
}

TEST_F(UrlMonitorTest, ListenerMayRestartTheMonitor) {
    UrlMonitor monitor;
    int starts = 0;
    connection = monitor.availability.add([&](bool available) {
        reports.push_back(available);
        // Restarts from inside the report, so the monitor may not clear its state after the
        // listeners return, or it would lose the new check. The count keeps the second report from
        // starting a third.
        if (++starts == 1) monitor.start(server.url("/status/404"), 2000);
    });
    monitor.start(server.url("/echo"), 2000);
    ASSERT_TRUE(pumpUntil([&] { return reports.size() == 2; }));
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(UrlMonitorTest, MonitorGoneMidCheckReportsNothing) {
    auto monitor = std::make_unique<UrlMonitor>();
    int calls = 0;
    monitor->availability.add([&](bool) { ++calls; });
    monitor->start(server.url("/echo"), 2000);
    platform::runtime().runFrame();
    // The request is under way when the monitor dies and has to be dropped with it; otherwise its
    // answer would reach a destroyed object.
    monitor.reset();
    auto control = fetch(get(server.url("/echo")));
    ASSERT_TRUE(control.response.ok);
    pumpFor(50ms);
    EXPECT_EQ(calls, 0);
}
