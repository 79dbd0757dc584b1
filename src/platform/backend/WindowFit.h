#pragma once
#include "platform/core/Geometry.h"

namespace platform {

// The window's size for the stage on a desktop area: the stage's own size, or scaled down to
// fit, keeping its proportions (never scaled up: a phone shown bigger than it is misleads).
struct WindowFit {
    int width;
    int height;
    double scale;
};
WindowFit fitWindow(int stageWidth, int stageHeight, int areaWidth, int areaHeight);

// A window point in stage pixels, kept on the stage (a touch cannot land off the screen).
Point windowToStage(double x, double y, int windowWidth, int windowHeight, int stageWidth, int stageHeight);

}  // namespace platform
