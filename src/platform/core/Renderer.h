#pragma once
#include <vector>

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

// While the stage draws a frame: what it may leave out. Objects are known by the records the
// stage made for this frame (stamp); anything else is drawn.
struct FrameCull {
    std::uint64_t stamp = 0;
    const std::vector<Rectangle>* regions = nullptr;  // the only places drawn; null: everywhere
    int hiddenBelow = 0;  // draw order of an opaque full-screen picture: what ends before it is hidden
};
// Set for the stage's drawing only (pictures of their own, like cacheAsBitmap, never cull).
void setFrameCull(const FrameCull* cull);
// Drawing straight into the stage's frame (not a picture of its own, not BitmapData::draw):
// moving things may show their kept pictures on whole pixels, as the stage redraws them exactly
// once they stop.
bool drawingStageFrame();

// Draws node with its own transform on top of parent (the device matrix of its parent).
void renderNode(cairo_t* cr, DisplayObject& node, const Matrix& parent, double parentAlpha);
// Draws node's content and children, not its own transform, through m (BitmapData::draw).
void renderContentsOf(cairo_t* cr, DisplayObject& node, const Matrix& m);

}  // namespace platform
