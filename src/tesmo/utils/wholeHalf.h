#pragma once
#include <cmath>

// Half a length in whole pixels: the length cut to a whole number, then halved rounding down,
// so the half of -101 is -51 and the half of 7.9 is 3.
inline double wholeHalf(double length) { return std::floor(std::trunc(length) / 2); }
