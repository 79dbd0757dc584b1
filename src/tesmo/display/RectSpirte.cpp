#include "tesmo/display/RectSpirte.h"

#include "platform/core/Graphics.h"

RectSpirte::RectSpirte(std::optional<platform::Rectangle> rect, unsigned color, double alpha, double corner) {
    if (rect) draw(*rect, color, alpha, corner);
}

void RectSpirte::draw(const platform::Rectangle& rect, unsigned color, double alpha, double corner) {
    auto& g = graphics();
    g.clear();
    g.beginFill(color & 0xFFFFFFu, alpha);
    if (corner > 0) g.drawRoundRect(0, 0, rect.width, rect.height, corner, corner);
    else g.drawRect(0, 0, rect.width, rect.height);
    g.endFill();
    setX(rect.x);
    setY(rect.y);
}
