#pragma once
#include <optional>

#include "platform/core/DisplayObject.h"

// A filled, optionally rounded rectangle: dim backdrops, masks, colour panels and, filled at
// alpha 0, invisible touch blockers (a clear fill still takes touches).
class RectSpirte : public platform::Sprite {
public:
    explicit RectSpirte(std::optional<platform::Rectangle> rect = std::nullopt, unsigned color = 0, double alpha = 0,
                        double corner = 0);

    // Redraws: rect's width x height from the origin in color (0xRRGGBB) at alpha, corners
    // rounded by a corner x corner ellipse (0: square), and moves to (rect.x, rect.y).
    void draw(const platform::Rectangle& rect, unsigned color = 0, double alpha = 0, double corner = 0);
};
