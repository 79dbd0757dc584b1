/*
 * Turns saved progress text into numbers and back, and does the arithmetic that keeps them in int
 * range. Rounds and pyramids split their text at "/", cut each part into tokens and read every
 * token here, so damaged input becomes a plain value rather than an error. The functions keep no
 * state.
 */
#include "classes/managers/packs/ProgressText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/io/Numbers.h"

namespace {

constexpr double INT_TOP = std::numeric_limits<int>::max();
constexpr double ORDER_LIMIT = 1e6;

}  // namespace

std::vector<std::string_view> ProgressText::split(std::string_view text, char separator) {
    // The pieces are views into text, so the caller's string must outlive them.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string_view> ProgressText::tokens(std::string_view part) {
    // split would give one empty token here, and a restore would then overwrite the first entry
    // with it.
    if (part.empty()) return {};
    return split(part, ',');
}

std::string ProgressText::join(std::span<const int> values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

int ProgressText::readScore(std::string_view token) {
    const auto value = platform::readNumber(token);
    if (!value) return 0;
    // Clamping comes before the cast, because casting a double outside the int range is undefined.
    return static_cast<int>(std::trunc(std::clamp(*value, -1.0, INT_TOP)));
}

bool ProgressText::readWon(std::string_view token) {
    const auto value = platform::readNumber(token);
    return value && *value > -1;
}

int ProgressText::readOrderEntry(std::string_view token) {
    const auto value = platform::readNumber(token);
    if (!value) return 0;
    // -1 belongs to no play order, so permutationOf fails on it.
    if (*value <= -ORDER_LIMIT || *value >= ORDER_LIMIT) return -1;
    return static_cast<int>(std::trunc(*value));
}

int ProgressText::readCount(std::string_view text) {
    const auto value = platform::readNumber(text);
    if (!value || *value <= 0) return 0;
    return static_cast<int>(std::trunc(std::min(*value, INT_TOP)));
}

bool ProgressText::permutationOf(std::span<const int> values, int first) {
    std::vector<int> sorted(values.begin(), values.end());
    // Sorting a copy exposes gaps and duplicates: 5,5,7 with first 5 fails at the second value,
    // which should be 6.
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != first + static_cast<int>(i)) return false;
    return true;
}

int ProgressText::saturate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}
