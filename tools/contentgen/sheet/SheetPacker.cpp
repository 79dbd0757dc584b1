/*
 * Sorts frame indices by height and lays them out in rows, running the whole pass again at each
 * doubled width until one is accepted. Every try writes to the same rects, so a returned layout
 * holds the positions of the last try.
 */
#include "contentgen/sheet/SheetPacker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace contentgen {

namespace {

// Packs into a fixed width; the height used, or -1 when a frame is wider than the sheet.
int packInto(const std::vector<PackSize>& sizes, const std::vector<std::size_t>& order, int gutter, int width,
             std::vector<PackRect>& rects) {
    int x = gutter, y = gutter, shelf = 0;
    for (std::size_t i : order) {
        const PackSize& s = sizes[i];
        if (s.w + 2 * gutter > width) return -1;
        // With gutter 2 and width 64, two 30-wide frames do not share a row: the second would need
        // 34 + 30 + 2 = 66.
        if (x + s.w + gutter > width) {
            y += shelf + gutter;
            x = gutter;
            shelf = 0;
        }
        rects[i] = {x, y, s.w, s.h};
        x += s.w + gutter;
        shelf = std::max(shelf, s.h);
    }
    return y + shelf + gutter;
}

}  // namespace

SheetLayout packShelves(const std::vector<PackSize>& sizes, int gutter, int maxSide) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a].h > sizes[b].h; });
    SheetLayout layout;
    layout.rects.resize(sizes.size());
    for (int width = 64; width <= maxSide; width *= 2) {
        int height = packInto(sizes, order, gutter, width, layout.rects);
        if (height < 0 || height > maxSide) continue;
        // At the last width within maxSide, a sheet taller than wide is accepted too.
        if (height <= width || width * 2 > maxSide) {
            layout.width = width;
            layout.height = height;
            return layout;
        }
    }
    throw std::runtime_error("the frames do not fit one sheet");
}

}  // namespace contentgen
