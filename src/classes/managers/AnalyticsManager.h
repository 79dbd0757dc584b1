#pragma once
#include <string>

// The analytics facade. This build sends nothing anywhere: every operation does nothing, and
// callers rely on none of them.
class AnalyticsManager {
public:
    static void init();
    static void track_page(const std::string& page);
    static void track_event(const std::string& category, const std::string& action, const std::string& label,
                            int value = -1);
    static void track_error(const std::string& error);
};
