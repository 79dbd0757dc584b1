#pragma once
#include <string>
#include <string_view>

namespace platform {

// SHA-256 of the bytes as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

// A fresh UUID in its lower-case text form, e.g. "1b4e28ba-2fa1-11d2-883f-0016d3cca427".
std::string uuidText();

}  // namespace platform
