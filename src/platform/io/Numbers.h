#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Digits grouped by three with ",": 1234567 -> "1,234,567", -1234 -> "-1,234".
std::string formatThousands(long long value);

// A plain decimal number: optional sign, digits with an optional fraction ("1.", ".5"), an
// optional exponent, surrounding white space allowed. Hex, "nan", "inf", trailing text and
// values beyond a double's range are not numbers. Locale-independent.
std::optional<double> readNumber(std::string_view text);

// The same numbers, fraction cut toward zero ("-2.9" -> -2, "1.5e3" -> 1500); empty when the
// whole part does not fit a long long. Exact for every long long, however written.
std::optional<long long> readInt(std::string_view text);

}  // namespace platform
