#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/net/UrlMonitor.h"

namespace platform::services {

// Scripted answers for URL probes in tests: each start() reports these availabilities in
// turn, framesApart frames apart; with an empty list the check times out as a real one does.
struct ProbeScript {
    std::vector<bool> reports;
    int framesApart = 1;
};

// The device's reachability monitor: a URL monitor with a time-out that reports "not
// available", or the script tests set.
class UrlProbe {
public:
    static constexpr double kTimeoutMs = 8000;

    UrlProbe() = default;
    UrlProbe(const UrlProbe&) = delete;
    UrlProbe& operator=(const UrlProbe&) = delete;
    ~UrlProbe();

    void start(const std::string& url);
    void stop();

    Signal<bool> availability;

    // Unset: real checks. Applies to checks started after it is set.
    static void script(std::optional<ProbeScript> script);
    static const std::optional<ProbeScript>& script();

private:
    void report(std::shared_ptr<bool> alive, std::vector<bool> left, int framesApart);

    UrlMonitor monitor_;
    ScopedConnection monitorAnswer_;
    std::shared_ptr<bool> check_;  // the scripted check in flight
};

}  // namespace platform::services
