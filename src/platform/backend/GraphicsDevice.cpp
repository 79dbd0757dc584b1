/*
 * Looks for graphics device nodes by matching file name prefixes in the device folder and its dri
 * subfolder.
 */
#include "platform/backend/GraphicsDevice.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

bool hasEntryStartingWith(const fs::path& folder, std::initializer_list<std::string_view> prefixes) {
    std::error_code ec;
    // A missing or unreadable folder sets ec instead of throwing, so the loop ends and the answer
    // is no.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        for (auto p : prefixes)
            if (name.starts_with(p)) return true;
    }
    return false;
}

}  // namespace

bool mayHaveGpu(const fs::path& devices) {
    return hasEntryStartingWith(devices / "dri", {"card", "renderD"}) || hasEntryStartingWith(devices, {"nvidia"});
}

}  // namespace platform
