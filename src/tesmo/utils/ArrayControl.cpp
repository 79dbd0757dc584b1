/*
 * Builds integer ranges, shuffles lists and filters duplicates by comparing values as text. Both
 * kinds of shuffle go through drawAll(), which consumes its input, so the random range methods
 * build a fresh range and hand that over.
 */
#include "tesmo/utils/ArrayControl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "platform/core/Runtime.h"

namespace {

// Takes elements out at uniformly drawn positions: every order is equally likely.
template <class T>
std::vector<T> drawAll(std::vector<T>& source) {
    std::vector<T> result;
    result.reserve(source.size());
    while (!source.empty()) {
        const auto count = source.size();
        auto p = static_cast<std::size_t>(std::floor(platform::runtime().random() * static_cast<double>(count)));
        // A draw of 0.5 with 5 left gives position 2; the cap covers a product that comes out as
        // count itself, one past the end.
        p = std::min(p, count - 1);
        result.push_back(std::move(source[p]));
        source.erase(source.begin() + static_cast<std::ptrdiff_t>(p));
    }
    return result;
}

}  // namespace

std::vector<int> ArrayControl::createVector(int range_min, int range_max) {
    std::vector<int> result;
    if (range_max < range_min) return result;
    // Widened before subtracting, because the span from a large negative to a large positive
    // number does not fit an int.
    result.reserve(static_cast<std::size_t>(static_cast<long long>(range_max) - range_min + 1));
    // The wide counter can step past a range_max at the top of the int range, where an int would
    // overflow and the loop could not end properly.
    for (long long i = range_min; i <= range_max; ++i) result.push_back(static_cast<int>(i));
    return result;
}

std::vector<int> ArrayControl::randomVector(int range_min, int range_max) {
    auto ordered = createVector(range_min, range_max);
    return randomizeVector(ordered);
}

std::vector<int> ArrayControl::randomizeVector(std::vector<int>& ordered_vector) { return drawAll(ordered_vector); }

ArrayControl::Array ArrayControl::createArray(int range_min, int range_max) const {
    Array result;
    for (int value : createVector(range_min, range_max)) result.emplace_back(value);
    return result;
}

ArrayControl::Array ArrayControl::randomArray(int range_min, int range_max) const {
    auto ordered = createArray(range_min, range_max);
    return randomizeArray(ordered);
}

ArrayControl::Array ArrayControl::randomizeArray(Array& ordered_array) const { return drawAll(ordered_array); }

std::vector<std::string> ArrayControl::remove_duplicates(const Array& input) const {
    std::vector<std::string> result;
    std::unordered_set<std::string> seen;
    for (const auto& value : input) {
        auto asText = text(value);
        // The set keeps its own copy, so the text can be moved into the result afterwards.
        if (seen.insert(asText).second) result.push_back(std::move(asText));
    }
    return result;
}

std::string ArrayControl::text(const Value& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    const double d = std::get<double>(value);
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Negative zero lands here too; to_chars would write it as -0.
    if (d == 0) return "0";
    char buffer[32];
    // The shortest form of a double needs at most 24 characters, so the buffer suffices and the
    // error code is not looked at.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, d).ptr;
    return std::string(buffer, end);
}
