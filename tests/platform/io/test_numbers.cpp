/*
 * Checks number formatting with thousands separators and the strict reading of decimals as double
 * or long long. The readers return nullopt for any text that is not entirely a plain decimal or
 * does not fit the result type. Each test runs a table of inputs and prints the failing one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "platform/io/Numbers.h"

using platform::formatThousands;
using platform::readInt;
using platform::readNumber;

TEST(FormatThousands, GroupsByThree) {
    // LLONG_MIN is the hard case: its magnitude is one above LLONG_MAX, so negating it before
    // grouping the digits would overflow.
    const std::pair<long long, std::string> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {-1234, "-1,234"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-999999, "-999,999"},
        {LLONG_MAX, "9,223,372,036,854,775,807"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(formatThousands(value), text) << value;
}

TEST(ReadNumber, AcceptsOnlyPlainDecimals) {
    // Outer whitespace, a leading plus and a dot with digits on only one side are accepted.
    // Hexadecimal, nan, inf and separators are not, though strtod takes some of them. \"1e400\" is
    // well formed but beyond a double, so it is empty rather than infinity.
    const std::pair<std::string, std::optional<double>> cases[] = {
        {"0", 0.0},
        {"42", 42.0},
        {"  -12.5\t\n", -12.5},
        {"+3", 3.0},
        {"1.", 1.0},
        {".5", 0.5},
        {"-.25", -0.25},
        {"1e3", 1000.0},
        {"2.5E-2", 0.025},
        {"1e+2", 100.0},
        {"007", 7.0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12abc", std::nullopt},
        {"abc", std::nullopt},
        {"0x10", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-Infinity", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {"1 2", std::nullopt},
        {"1,000", std::nullopt},
        {"1e400", std::nullopt},
        {std::string("1\0", 2), std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(readNumber(text), value) << "'" << text << "'";
}

TEST(ReadInt, CutsTheFractionTowardZeroAndRejectsOutOfRange) {
    // The limits must be read exactly, which a detour through double cannot do: its 53 bits would
    // round LLONG_MAX up to 2^63. The exponent moves the point before the fraction is cut, so
    // \"123456e-3\" is 123.456 and gives 123. Huge exponents are no error in themselves:
    // \"0e999999\" is 0, as is a 5 moved far below the point.
    const std::pair<std::string, std::optional<long long>> cases[] = {
        {"0", 0},
        {" 17 ", 17},
        {"12.9", 12},
        {"-12.9", -12},
        {"-0.5", 0},
        {"1.5e3", 1500},
        {"123456e-3", 123},
        {"5e-1000000000000", 0},
        {"0e999999", 0},
        {"9223372036854775807", LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN},
        {"9223372036854775807.99", LLONG_MAX},
        {"0.0000009223372036854775807e25", LLONG_MAX},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"1e19", std::nullopt},
        {"1e999999999999999999999", std::nullopt},
        {"100000000000000000000000", std::nullopt},
        {"12abc", std::nullopt},
        {"0x10", std::nullopt},
        {"nan", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(readInt(text), value) << "'" << text << "'";
}
