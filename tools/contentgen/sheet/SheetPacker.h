#pragma once
#include <vector>

namespace contentgen {

struct PackSize {
    int w = 0, h = 0;
};
struct PackRect {
    int x = 0, y = 0, w = 0, h = 0;
};
struct SheetLayout {
    int width = 0, height = 0;
    std::vector<PackRect> rects;  // in the order of the sizes given
};

// Shelf packing: tallest first (ties keep the given order), left to right in rows, with a
// transparent gutter between frames and round the edge so smoothing never mixes neighbours.
// The width is the smallest power of two (from 64) whose packing is no taller than it is wide;
// throws when nothing within maxSide holds every frame.
SheetLayout packShelves(const std::vector<PackSize>& sizes, int gutter, int maxSide);

}  // namespace contentgen
