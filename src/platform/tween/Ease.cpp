/*
 * Pure curves that turn linear time into eased progress, with no shared state. An out ease is its
 * in ease mirrored, 1 - in(1 - t), and an in-out ease runs a half-size in curve up to t = 0.5 and
 * a half-size out curve after it. Curves whose formula misses 0 or 1 at an end return that value
 * directly.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace platform::ease {
namespace {
constexpr double pi = std::numbers::pi;
// Elastic: amplitude 1, period 0.3 of the duration (0.45 for in-out).
constexpr double elasticPeriod = 0.3;
constexpr double elasticInOutPeriod = 0.45;
}  // namespace

double linear(double t) { return t; }

double quadIn(double t) { return t * t; }
// Expanded form of 1 - (1 - t) * (1 - t): t = 0.5 gives 0.75.
double quadOut(double t) { return t * (2 - t); }
double quadInOut(double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

double cubicIn(double t) { return t * t * t; }
double cubicOut(double t) {
    double u = 1 - t;
    return 1 - u * u * u;
}
double cubicInOut(double t) {
    // The factor 4 makes both halves meet at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
    if (t < 0.5) return 4 * t * t * t;
    double u = 1 - t;
    return 1 - 4 * u * u * u;
}

double quartIn(double t) { return t * t * t * t; }
double quartOut(double t) {
    double u = 1 - t;
    return 1 - u * u * u * u;
}
double quartInOut(double t) {
    if (t < 0.5) return 8 * t * t * t * t;
    double u = 1 - t;
    return 1 - 8 * u * u * u * u;
}

// The cosine of a rounded pi / 2 is not exactly 0, so the end is returned as a plain 1.
double sineIn(double t) { return t >= 1 ? 1 : 1 - std::cos(t * pi / 2); }
double sineOut(double t) { return t >= 1 ? 1 : std::sin(t * pi / 2); }
double sineInOut(double t) { return t >= 1 ? 1 : (1 - std::cos(pi * t)) / 2; }

// The power is still 2^-10, about 0.001, at t = 0, hence the explicit 0.
double expoIn(double t) { return t <= 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double expoOut(double t) { return t >= 1 ? 1 : 1 - std::pow(2, -10 * t); }
double expoInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : 1 - std::pow(2, 10 - 20 * t) / 2;
}

double backIn(double t) {
    constexpr double s = backOvershoot;
    // Goes negative first, to about -0.1 near t = 0.42, before rising to 1.
    return t * t * ((s + 1) * t - s);
}
double backOut(double t) {
    constexpr double s = backOvershoot;
    double u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
double backInOut(double t) {
    // Each half is scaled by 1/2, so the larger s, about 2.59, keeps the dip near 0.1 instead of
    // halving it.
    constexpr double s = backOvershoot * 1.525;
    if (t < 0.5) {
        double u = 2 * t;
        return u * u * ((s + 1) * u - s) / 2;
    }
    double u = 2 * t - 2;
    return (u * u * ((s + 1) * u + s) + 2) / 2;
}

double elasticIn(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // A quarter-period shift puts the sine at -1 when u = 0, so the curve reaches exactly its full
    // height at t = 1.
    constexpr double shift = elasticPeriod / 4;
    double u = t - 1;
    return -std::pow(2, 10 * u) * std::sin((u - shift) * 2 * pi / elasticPeriod);
}
double elasticOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr double shift = elasticPeriod / 4;
    return std::pow(2, -10 * t) * std::sin((t - shift) * 2 * pi / elasticPeriod) + 1;
}
double elasticInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr double shift = elasticInOutPeriod / 4;
    // At u = 0 the wave is -1 and both branches give 0.5, so the halves join.
    double u = 2 * t - 1;
    double wave = std::sin((u - shift) * 2 * pi / elasticInOutPeriod);
    return u < 0 ? -0.5 * std::pow(2, 10 * u) * wave : 0.5 * std::pow(2, -10 * u) * wave + 1;
}

double bounceOut(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t >= 1) return 1;
    // Four parabolas of the same steepness; n is d squared, so the first reaches 1 at t = 1 / d.
    // The later ones dip to 0.75, 0.9375 and 0.984375: t = 0.5 gives about 0.7656.
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
double bounceIn(double t) { return 1 - bounceOut(1 - t); }
double bounceInOut(double t) {
    return t < 0.5 ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
}

}  // namespace platform::ease
