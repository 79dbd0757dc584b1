/*
 * Draws a display tree into a cairo context, parents before their children, with matrices and
 * alpha multiplied on the way down. drawNode picks one route per node: through a mask, from a
 * cached bitmap, as a translucent group, or directly by drawSelfAndChildren, which calls back into
 * drawNode for children. The active cull record is shared by the whole pass and lets subtrees be
 * skipped, so code drawing a complete picture elsewhere must switch it off and put it back.
 */
#include "platform/core/Renderer.h"

#include <cairo.h>

#include <cmath>
#include <typeinfo>

#include "platform/core/Graphics.h"

namespace platform {

DisplayObject::BitmapCache::~BitmapCache() {
    if (surface) cairo_surface_destroy(surface);
}

namespace {

// Borrowed, not owned, so the record must stay alive while it is set; null means nothing is
// culled.
const FrameCull* activeCull = nullptr;

bool culled(DisplayObject& node) {
    const FrameCull* cull = activeCull;
    if (!cull) return false;
    auto& r = node.drawRecord();
    // A record with another stamp says nothing about this frame, so the node is drawn.
    if (r.stamp != cull->stamp) return false;
    if (r.lastSeq < cull->hiddenBelow) return true;
    // Without a region list there is nothing to compare with, so the node is drawn; with one, it
    // is skipped unless its recorded area overlaps a region.
    if (!cull->regions) return false;
    for (auto& region : *cull->regions)
        if (!region.intersection(r.all).isEmpty()) return false;
    return true;
}

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
}

void drawNode(cairo_t* cr, DisplayObject& node, const Matrix& m, double alpha, bool asMask, bool ignoreMask = false);

// The node's own content, then its children, with m being the node's device matrix.
void drawSelfAndChildren(cairo_t* cr, DisplayObject& node, const Matrix& m, double alpha, bool asMask) {
    // The matrix replaces the one in cr instead of adding to it, so m must already include every
    // parent.
    setMatrix(cr, m);
    RenderContext ctx{cr, alpha, asMask};
    cairo_save(cr);
    node.drawContent(ctx);
    cairo_restore(cr);
    if (!node.isContainer()) return;
    auto& kids = static_cast<DisplayObjectContainer&>(node).children();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        DisplayObject& k = *kids[i];
        // A mask shows only through the node it masks, never as a picture of its own.
        if (!k.visible() || k.isMask()) continue;
        if (!asMask && culled(k)) continue;
        Matrix km = m * k.localMatrix();
        drawNode(cr, k, km, alpha * k.alpha(), asMask);
    }
}

Rectangle deviceBounds(cairo_t* cr, DisplayObject& node, const Matrix& m) {
    Rectangle b = subtreeBounds(node, m, true);
    double x1, y1, x2, y2;
    cairo_save(cr);
    // Clip extents are reported in user units, so identity makes them device pixels like b.
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    Rectangle clip{x1, y1, x2 - x1, y2 - y1};
    // Rounded outwards with a spare margin for soft edges: x 10.5 and width 5.2 become 9 and 9,
    // covering 9 to 18.
    b = {std::floor(b.x) - 1, std::floor(b.y) - 1, std::ceil(b.width) + 3, std::ceil(b.height) + 3};
    return b.intersection(clip);
}

// A mask made only of vector fills clips by its path: exact and cheap.
bool pathOnlyMask(const DisplayObject& mask) {
    if (dynamic_cast<const Shape*>(&mask)) return true;
    // The exact type is required because a subclass may draw content that its graphics path
    // doesn't show.
    if (auto* sprite = dynamic_cast<const Sprite*>(&mask))
        return sprite->numChildren() == 0 && typeid(*sprite) == typeid(Sprite);
    return false;
}

// A sprite without graphics adds nothing, and clipping to the empty path then hides the masked
// node entirely.
void appendMaskPath(cairo_t* cr, const DisplayObject& mask) {
    if (auto* shape = dynamic_cast<const Shape*>(&mask)) shape->graphics().appendFillPath(cr);
    else if (auto* sprite = dynamic_cast<const Sprite*>(&mask))
        if (auto* g = sprite->graphicsIfAny()) g->appendFillPath(cr);
}

Matrix maskMatrix(DisplayObject& node, const Matrix& nodeM, DisplayObject& mask, const Matrix& parentM) {
    // A mask on the display list sits where it is drawn; one off the list is placed in the
    // masked object's parent space.
    if (mask.parent()) {
        // Going through the node's own space keeps the mask in place even when nodeM isn't the
        // stage matrix, as when drawing into a cache. The all-zero matrix makes drawNode give up,
        // since it can't be inverted.
        Matrix nodeGlobal = node.concatenatedMatrix();
        if (!nodeGlobal.isInvertible()) return Matrix{0, 0, 0, 0, 0, 0};
        return nodeM * (nodeGlobal.inverted() * mask.concatenatedMatrix());
    }
    return parentM * mask.localMatrix();
}

void drawCached(cairo_t* cr, DisplayObject& node, const Matrix& m, double alpha) {
    auto& cache = node.bitmapCache();
    // Translation isn't compared, so a node that only moves reuses its picture, while a new scale
    // or rotation redraws it.
    bool valid = cache && !node.dirty() && cache->a == m.a && cache->b == m.b && cache->c == m.c && cache->d == m.d;
    if (!valid) {
        Matrix linear{m.a, m.b, m.c, m.d, 0, 0};
        Rectangle b = subtreeBounds(node, linear, true);
        int w = static_cast<int>(std::ceil(b.width)) + 2, h = static_cast<int>(std::ceil(b.height)) + 2;
        // An empty picture, or one above 8192 pixels on a side, is drawn directly and its old
        // cache is dropped.
        if (w <= 2 || h <= 2 || w > 8192 || h > 8192) {
            cache.reset();
            drawSelfAndChildren(cr, node, m, alpha, false);
            return;
        }
        if (!cache) cache = std::make_unique<DisplayObject::BitmapCache>();
        // The destructor frees only the surface held last, so the old one goes before the pointer
        // is replaced.
        if (cache->surface) cairo_surface_destroy(cache->surface);
        cache->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cache->a = m.a, cache->b = m.b, cache->c = m.c, cache->d = m.d;
        cache->offsetX = std::floor(b.x) - 1;
        cache->offsetY = std::floor(b.y) - 1;
        cairo_t* cc = cairo_create(cache->surface);
        Matrix inCache = linear;
        // Moves the content's top left corner just inside the surface: bounds starting at x -20.3
        // give an offset of -22 and a tx of 22. The offset is added back when the surface is
        // painted.
        inCache.tx = -cache->offsetX;
        inCache.ty = -cache->offsetY;
        // The whole picture is kept, so all of it is drawn.
        const FrameCull* cull = activeCull;
        activeCull = nullptr;
        // Drawn at full alpha, so the picture stays usable when only the alpha changes.
        drawSelfAndChildren(cc, node, inCache, 1.0, false);
        activeCull = cull;
        cairo_destroy(cc);
        node.clearDirty();
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, cache->surface, m.tx + cache->offsetX, m.ty + cache->offsetY);
    // The filter belongs to the current source, so it must be set after the source is.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void drawNode(cairo_t* cr, DisplayObject& node, const Matrix& m, double alpha, bool asMask, bool ignoreMask) {
    if (!m.isInvertible()) return;  // a collapsed or broken transform draws nothing
    if (!asMask && alpha <= 0) return;
    if (asMask) alpha = 1;

    if (auto mask = node.mask(); mask && !asMask && !ignoreMask) {
        // m is the parent's matrix times the node's own, so multiplying by the local inverse
        // recovers the parent's.
        Matrix parentM = m * (node.localMatrix().isInvertible() ? node.localMatrix().inverted() : Matrix{});
        Matrix mm = maskMatrix(node, m, *mask, parentM);
        if (!mm.isInvertible()) return;
        cairo_save(cr);
        if (pathOnlyMask(*mask)) {
            setMatrix(cr, mm);
            // cairo fixes path points under the matrix in force when they are added, so the mask
            // matrix must be set first.
            cairo_new_path(cr);
            appendMaskPath(cr, *mask);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(cr);
            // ignoreMask stops this call from taking the mask branch again without end.
            drawNode(cr, node, m, alpha, false, true);
        } else {
            Rectangle clip = deviceBounds(cr, *mask, mm);
            cairo_identity_matrix(cr);
            cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
            // Clipping first keeps both temporary groups no larger than the visible part of the
            // mask.
            cairo_clip(cr);
            cairo_push_group(cr);
            drawNode(cr, node, m, alpha, false, true);
            cairo_pattern_t* content = cairo_pop_group(cr);
            cairo_push_group(cr);
            // Called directly, so the mask's own visible flag doesn't matter; its alpha then
            // decides how much of the content shows.
            drawSelfAndChildren(cr, *mask, mm, 1.0, true);
            cairo_pattern_t* coverage = cairo_pop_group(cr);
            cairo_identity_matrix(cr);
            cairo_set_source(cr, content);
            cairo_mask(cr, coverage);
            cairo_pattern_destroy(content);
            cairo_pattern_destroy(coverage);
        }
        cairo_restore(cr);
        return;
    }

    if (node.cacheAsBitmap() && !asMask) {
        drawCached(cr, node, m, alpha);
        return;
    }

    // A translucent container is composed on its own first, so overlapping children don't
    // show through each other.
    bool group = !asMask && node.alpha() < 1 && node.isContainer() &&
                 static_cast<DisplayObjectContainer&>(node).numChildren() > 0;
    if (group) {
        double parentAlpha = node.alpha() > 0 ? alpha / node.alpha() : 0;
        Rectangle clip = deviceBounds(cr, node, m);
        if (clip.isEmpty()) return;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
        cairo_clip(cr);
        cairo_push_group(cr);
        // Children are drawn at full strength and faded once as a whole: at alpha 0.5, two
        // overlapping opaque children give 0.5 where they meet, not 0.75.
        drawSelfAndChildren(cr, node, m, 1.0, false);
        cairo_pop_group_to_source(cr);
        cairo_identity_matrix(cr);
        cairo_paint_with_alpha(cr, node.alpha() * parentAlpha);
        cairo_restore(cr);
        return;
    }
    drawSelfAndChildren(cr, node, m, alpha, asMask);
}

}  // namespace

void setFrameCull(const FrameCull* cull) { activeCull = cull; }
bool drawingStageFrame() { return activeCull != nullptr; }

void renderNode(cairo_t* cr, DisplayObject& node, const Matrix& parent, double parentAlpha) {
    if (!node.visible() || node.isMask() || culled(node)) return;
    drawNode(cr, node, parent * node.localMatrix(), parentAlpha * node.alpha(), false);
}

// The node's own matrix, alpha, mask and visible flag are ignored; m alone places the contents.
// Culling is off meanwhile and restored after, so a call during a stage frame doesn't disturb it.
void renderContentsOf(cairo_t* cr, DisplayObject& node, const Matrix& m) {
    const FrameCull* cull = activeCull;
    activeCull = nullptr;
    cairo_save(cr);
    drawSelfAndChildren(cr, node, m, 1.0, false);
    cairo_restore(cr);
    activeCull = cull;
}

}  // namespace platform
