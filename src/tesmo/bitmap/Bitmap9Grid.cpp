#include "tesmo/bitmap/Bitmap9Grid.h"

#include "platform/core/Bitmap.h"

std::shared_ptr<platform::NineSlice> Bitmap9Grid::slice(const platform::Bitmap& asset_bm,
                                                        std::optional<platform::Rectangle> grid_rect) {
    auto data = asset_bm.bitmapData();
    int w = data ? data->width() : 0, h = data ? data->height() : 0;
    return platform::make<platform::NineSlice>(data, grid_rect.value_or(defaultGrid(w, h)), true);
}

platform::Rectangle Bitmap9Grid::defaultGrid(int width, int height) {
    return {double(width / 2 - 1), double(height / 2 - 1), 1, 1};
}
