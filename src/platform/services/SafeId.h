#pragma once
#include <string_view>

namespace platform {

// Whether an id from the social network, the saved state or a server may go into an address or
// a path: 1 to 64 of [0-9A-Za-z_-], so no "/", "?", "#", "%" or "..".
inline bool isSafeId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace platform
