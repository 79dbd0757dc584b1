#pragma once
#include <memory>
#include <string_view>

#include "platform/core/DisplayObject.h"

// One ninth of the picture's cover: a sheet picture stretched to its rectangle, a white
// highlight over it (hidden at first) and a thin white border. It counts as remaining while
// it is visible.
class Tile : public platform::Sprite {
public:
    static constexpr double HIGHLIGHT_ALPHA = 0.4;

    Tile(std::string_view frame, const platform::Rectangle& rect);

    std::shared_ptr<platform::Sprite> highlight;
};
