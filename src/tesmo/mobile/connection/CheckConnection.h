#pragma once
#include <string>

#include "platform/core/Signal.h"
#include "platform/services/Reachability.h"

// Tells whether a page answers, as the advert flows ask before showing anything. The check
// times out as "lost_connection", so every check answers.
class CheckConnection {
public:
    static constexpr const char* FOUND_CONNECTION = "found_connection";
    static constexpr const char* LOST_CONNECTION = "lost_connection";

    CheckConnection();
    CheckConnection(const CheckConnection&) = delete;
    CheckConnection& operator=(const CheckConnection&) = delete;
    ~CheckConnection();

    // Stops the check under way, then starts one. A persistent check keeps reporting changes.
    void check_url(const std::string& url, bool persistant = false);
    void stop_checking();
    void cleanUp() { stop_checking(); }

    bool persistant() const { return persistant_; }
    // The last answer of the monitor.
    bool available = false;
    // "found_connection" or "lost_connection", sent when the answer changes.
    platform::Signal<std::string> signal;

private:
    void onStatus(bool availableNow);

    platform::services::UrlProbe monitor_;
    platform::ScopedConnection status_;
    std::string lastStatus_;
    bool persistant_ = false;
};
