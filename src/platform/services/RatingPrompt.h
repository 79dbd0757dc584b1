#pragma once
#include <string>

namespace platform {

// The store's rating prompt. This build has none: unsupported, and show does nothing.
class RatingPrompt {
public:
    static bool isSupported();
    static void show(const std::string& title, const std::string& message);
};

}  // namespace platform
