/*
 * Plain arithmetic between stage and window pixels, with no state: the window gets one scale for
 * both sides, while a point is scaled on each axis separately.
 */
#include "platform/backend/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace platform {

WindowFit fitWindow(int stageWidth, int stageHeight, int areaWidth, int areaHeight) {
    double scale = 1.0;
    // An area of zero leaves the scale at 1. A 640x960 stage in 1000x720 takes min(1, 1.56, 0.75),
    // giving 480x720.
    if (areaWidth > 0 && areaHeight > 0)
        scale = std::min({1.0, double(areaWidth) / stageWidth, double(areaHeight) / stageHeight});
    int w = std::max(1, int(std::floor(stageWidth * scale)));
    int h = std::max(1, int(std::floor(stageHeight * scale)));
    return {w, h, scale};
}

Point windowToStage(double x, double y, int windowWidth, int windowHeight, int stageWidth, int stageHeight) {
    double sx = windowWidth > 0 ? x * stageWidth / windowWidth : x;
    double sy = windowHeight > 0 ? y * stageHeight / windowHeight : y;
    // Pixel centres stay inside: the last column is stageWidth - 1.
    return {std::clamp(sx, 0.0, stageWidth - 1.0), std::clamp(sy, 0.0, stageHeight - 1.0)};
}

}  // namespace platform
