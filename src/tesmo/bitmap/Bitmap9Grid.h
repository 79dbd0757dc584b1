#pragma once
#include <memory>
#include <optional>

#include "platform/core/Geometry.h"

namespace platform {
class Bitmap;
class NineSlice;
}  // namespace platform

// Nine-slice slicing of a picture.
class Bitmap9Grid {
public:
    // A sprite drawing the bitmap's picture in nine slices split at grid_rect's edges: scaling
    // the sprite keeps the corners, stretches the top and bottom edges across, the left and
    // right edges down and the centre both ways. The sprite shares the bitmap's pixels.
    static std::shared_ptr<platform::NineSlice> slice(const platform::Bitmap& asset_bm,
                                                      std::optional<platform::Rectangle> grid_rect = std::nullopt);

    // The 1 x 1 centre slice at (width / 2 - 1, height / 2 - 1), halves rounded down.
    static platform::Rectangle defaultGrid(int width, int height);
};
