#pragma once
#include <string>

#include "platform/core/Signal.h"
#include "platform/net/Http.h"

namespace platform {

// Tells whether a URL answers: available means a 2xx or 3xx reply within the time-out.
// Each start() reports exactly once on a later frame; the time-out reports "not available".
// stop(), a new start() or the monitor's end cancel the check in flight without a report.
class UrlMonitor {
public:
    UrlMonitor() = default;
    UrlMonitor(const UrlMonitor&) = delete;
    UrlMonitor& operator=(const UrlMonitor&) = delete;
    ~UrlMonitor() { stop(); }

    void start(const std::string& url, double timeoutMs);
    void stop();
    bool running() const { return request_.active(); }

    Signal<bool> availability;

private:
    HttpHandle request_;
};

}  // namespace platform
