#pragma once
#include "platform/core/DisplayObject.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// A cacheAsBitmap object's picture: its subtree drawn under the linear part of its transform.
struct DisplayObject::BitmapCache {
    cairo_surface_t* surface = nullptr;
    double a = 1, b = 0, c = 0, d = 1;
    double offsetX = 0, offsetY = 0;  // device offset of the picture's top-left from the origin
    ~BitmapCache();
};

// Draws node with its own transform on top of parent (the device matrix of its parent).
void renderNode(cairo_t* cr, DisplayObject& node, const Matrix& parent, double parentAlpha);
// Draws node's content and children, not its own transform, through m (BitmapData::draw).
void renderContentsOf(cairo_t* cr, DisplayObject& node, const Matrix& m);

}  // namespace platform
