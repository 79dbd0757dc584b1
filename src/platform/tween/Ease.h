#pragma once
#include <functional>

namespace platform {

// Maps linear time t in [0, 1] to eased progress; every ease gives 0 at 0 and 1 at 1.
using Ease = std::function<double(double)>;

namespace ease {

// Overshoot of the back eases (about 10 % past the end).
inline constexpr double backOvershoot = 1.70158;

double linear(double t);

double quadIn(double t);
double quadOut(double t);
double quadInOut(double t);

double cubicIn(double t);
double cubicOut(double t);
double cubicInOut(double t);

double quartIn(double t);
double quartOut(double t);
double quartInOut(double t);

double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);

double expoIn(double t);
double expoOut(double t);
double expoInOut(double t);

double backIn(double t);
double backOut(double t);
double backInOut(double t);

double elasticIn(double t);
double elasticOut(double t);
double elasticInOut(double t);

double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);

}  // namespace ease
}  // namespace platform
