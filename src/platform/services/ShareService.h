#pragma once
#include <string>

#include "platform/core/Signal.h"

namespace platform {

// The device's share sheet. This desktop build has none: it reports itself unsupported and
// unavailable, and a share asked for anyway answers "cancelled" on a later frame, so a caller
// waiting for the sheet to close is never left waiting.
class ShareService {
public:
    static constexpr const char* SHARED = "shared";
    static constexpr const char* CANCELLED = "cancelled";
    static constexpr const char* FINISHED = "finished";

    static bool isSupported();
    // Whether generic sharing (any app that takes a text) is there.
    static bool isShareAvailable();
    // Opens the sheet anchored at (x, y) in 132-DPI units; the outcome goes to result.
    static void share(const std::string& subject, const std::string& text, double x, double y);

    static inline Signal<std::string> result;
};

}  // namespace platform
