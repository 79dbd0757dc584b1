#pragma once
#include <map>
#include <memory>
#include <string>

namespace platform {
class MovieClip;
}

// The clip cache of the iOS build: the first clip loaded under each path, kept for the run and
// handed out again instead of loading the file anew. Off unless the build turns it on.
class SwfManager {
public:
    static bool active();
    static void setActive(bool on);

    // Keeps the first clip stored under a path; later ones are ignored.
    static void addSwf(const std::string& path, std::shared_ptr<platform::MovieClip> clip);
    // The cached clip restarted from frame 1 (a single child clip too), unmasked, at (0, 0) and
    // fully opaque; null for a path not in the cache.
    static std::shared_ptr<platform::MovieClip> getSwf(const std::string& path);
    static void clear();
};
