#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The pieces of the progress string: lists of decimal integers and the tolerant reading of
// their tokens. Reading never throws: the saved text may be damaged or written by an older build.
class ProgressText {
public:
    // Every piece between separators, empty ones included ("a,,b" gives three, "" gives one).
    static std::vector<std::string_view> split(std::string_view text, char separator);
    // The tokens of a list part; an empty part holds none.
    static std::vector<std::string_view> tokens(std::string_view part);
    static std::string join(std::span<const int> values);

    // A level score token: its value with the fraction cut, 0 when it is not a number, never
    // below -1 (never played) nor beyond the int range.
    static int readScore(std::string_view token);
    // True when a layer token is a number above -1 (a won layer).
    static bool readWon(std::string_view token);
    // A play-order token: its value with the fraction cut, 0 when it is not a number, -1 when it
    // lies far outside any order (so the order check refuses it).
    static int readOrderEntry(std::string_view token);
    // A content number (points, grid size, seconds): 0 when missing, negative or not a number.
    static int readCount(std::string_view text);

    // True when values are first, first + 1, ... in some order.
    static bool permutationOf(std::span<const int> values, int first);

    // Sums of scores saturate at the int range instead of wrapping.
    static int saturate(long long value);
};
