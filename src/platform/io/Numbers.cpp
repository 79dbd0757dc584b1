/*
 * Formats integers with comma grouping and reads decimal text as a double or a whole number. Both
 * readers start with splitDecimal, which trims, checks the grammar and returns views into the
 * caller's text. readNumber passes the checked number to std::from_chars, while readInt moves the
 * decimal point over the digits itself, so large integers lose no precision in a double. Text that
 * is malformed or does not fit gives an empty result.
 */
#include "platform/io/Numbers.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace platform {

namespace {

// The parts of a decimal number, as views into the text.
struct Decimal {
    // "-12.5e+3" splits into whole "12", fraction "5", exponent "+3" and number "-12.5e+3". The
    // views are valid only as long as the text they came from.
    bool negative = false;
    std::string_view whole;     // digits before the point
    std::string_view fraction;  // digits after it
    std::string_view exponent;  // optional sign and digits after 'e'
    std::string_view number;    // the whole number without a leading '+'
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Moves pos past the digits. The result may be empty, and the caller decides whether that is
// allowed.
std::string_view takeDigits(std::string_view text, std::size_t& pos) {
    std::size_t start = pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

std::optional<Decimal> splitDecimal(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    Decimal d;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        d.negative = text[pos] == '-';
        ++pos;
    }
    // std::from_chars accepts a leading minus but not a plus, so only the plus is cut off.
    d.number = text.substr(d.negative ? 0 : pos);
    d.whole = takeDigits(text, pos);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        d.fraction = takeDigits(text, pos);
    }
    // One side of the point is enough: "5." and ".5" pass, while "." and "-" do not.
    if (d.whole.empty() && d.fraction.empty()) return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t start = ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        if (takeDigits(text, pos).empty()) return std::nullopt;
        d.exponent = text.substr(start, pos - start);
    }
    // Anything left over, as in "12px" or "1 2", refuses the whole text.
    if (pos != text.size()) return std::nullopt;
    return d;
}

// The exponent, held within a range far beyond any digit count a text can have.
long long readExponent(std::string_view exponent) {
    constexpr long long limit = 1'000'000'000;
    if (exponent.empty()) return 0;
    bool negative = exponent.front() == '-';
    if (exponent.front() == '+' || negative) exponent.remove_prefix(1);
    long long value = 0;
    auto [end, error] = std::from_chars(exponent.data(), exponent.data() + exponent.size(), value);
    // On overflow from_chars leaves value at 0, so the error has to be tested too, or a huge
    // exponent would count as none.
    if (error != std::errc() || value > limit) value = limit;
    return negative ? -value : value;
}

}  // namespace

std::string formatThousands(long long value) {
    // Unsigned, so the most negative value has a magnitude too.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
        // before index 1 and index 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return value < 0 ? "-" + out : out;
}

std::optional<double> readNumber(std::string_view text) {
    auto d = splitDecimal(text);
    if (!d) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(d->number.data(), d->number.data() + d->number.size(), value,
                                        std::chars_format::general);
    if (error != std::errc() || end != d->number.data() + d->number.size()) return std::nullopt;
    return value;
}

std::optional<long long> readInt(std::string_view text) {
    auto d = splitDecimal(text);
    if (!d) return std::nullopt;
    // Shift the point by the exponent over the digit string, then keep what is left of it.
    std::string digits;
    digits.reserve(d->whole.size() + d->fraction.size());
    digits.append(d->whole).append(d->fraction);
    // Counts from the start of digits. "12.5e1" has digits "125" and point 3, so 125; "1250e-2"
    // has point 2, so 12.
    long long point = static_cast<long long>(d->whole.size()) + readExponent(d->exponent);
    auto firstSignificant = static_cast<long long>(
        std::find_if(digits.begin(), digits.end(), [](char c) { return c != '0'; }) - digits.begin());
    // Either all digits are zero or the first significant one lies right of the point, so the
    // whole part is 0. "0.05" has digits "005", point 1 and first significant index 2.
    if (firstSignificant == static_cast<long long>(digits.size()) || point <= firstSignificant) return 0;
    // More than 19 significant places cannot fit a long long. Refusing them here also bounds the
    // zeros appended below, which "1e1000000000" would otherwise drive to a billion.
    if (point - firstSignificant > std::numeric_limits<long long>::digits10 + 1) return std::nullopt;
    // Digits past the point are dropped, so the result is cut toward zero: "-2.9" gives -2.
    auto available = std::min<long long>(point, static_cast<long long>(digits.size()));
    std::string whole = d->negative ? "-" : "";
    whole.append(digits, static_cast<std::size_t>(firstSignificant),
                 static_cast<std::size_t>(available - firstSignificant));
    // Fills places the text has no digits for: "1.5e3" has digits "15" and point 4, so two zeros
    // make 1500.
    whole.append(static_cast<std::size_t>(point - available), '0');
    long long value = 0;
    auto [end, error] = std::from_chars(whole.data(), whole.data() + whole.size(), value);
    // Nineteen digits can still be too many: 9223372036854775808 is refused, though it fits with a
    // minus in front.
    if (error != std::errc()) return std::nullopt;
    return value;
}

}  // namespace platform
