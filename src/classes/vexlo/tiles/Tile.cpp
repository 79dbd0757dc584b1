/*
 * Stacks the stretched picture, the translucent highlight and the border, bottom to top; x and y
 * go to the tile itself, so its children are drawn from 0, 0.
 */
#include "classes/vexlo/tiles/Tile.h"

#include "classes/Embed.h"
#include "classes/managers/Size.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Graphics.h"

Tile::Tile(std::string_view frame, const platform::Rectangle& rect) {
    setX(rect.x);
    setY(rect.y);
    auto picture = Embed::getAssetAsBitmap(frame);
    picture->setWidth(rect.width);
    picture->setHeight(rect.height);
    addChild(picture);
    highlight = platform::make<platform::Sprite>();
    auto& h = highlight->graphics();
    h.beginFill(0xFFFFFF, HIGHLIGHT_ALPHA);
    h.drawRect(0, 0, rect.width, rect.height);
    h.endFill();
    highlight->setVisible(false);
    addChild(highlight);
    auto border = platform::make<platform::Sprite>();
    double line = Size::sf(1);
    auto& b = border->graphics();
    b.lineStyle(line, 0xFFFFFF, 1);
    // A stroke runs half to each side of its path, so the path is inset by half a line to keep the
    // border inside.
    b.drawRect(line / 2, line / 2, rect.width - line, rect.height - line);
    addChild(border);
}
