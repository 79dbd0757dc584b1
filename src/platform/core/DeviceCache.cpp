/*
 * Paints a node from a kept image surface when its scale, sub-pixel position and revision match
 * those the image was made with. paint() builds a key from the context's matrix, then copies the
 * picture, makes it first, or returns false so that the caller draws directly. cached_ describes
 * the picture held and lastSeen_ the previous placement asked for; comparing the new key with both
 * decides which.
 */
#include "platform/core/DeviceCache.h"

#include <cairo.h>

#include <cmath>

#include "platform/core/Renderer.h"

namespace platform {

namespace {
constexpr double kMaxPixels = 4.0 * 1024 * 1024;
}

DeviceCache::~DeviceCache() { clear(); }

void DeviceCache::clear() {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    cached_ = {};
    lastSeen_ = {};
    pending_ = false;
}

bool DeviceCache::paint(cairo_t* cr, const Rectangle& b, double alpha, std::uint64_t revision,
                        const std::function<void(cairo_t*)>& draw) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (std::fabs(m.xy) > 1e-12 || std::fabs(m.yx) > 1e-12 || b.isEmpty()) {
        clear();
        return false;
    }
    double ox = std::floor(m.x0), oy = std::floor(m.y0);
    // Only the fraction of the position is in the key, so whole-pixel moves reuse the picture:
    // 10.25 and 13.25 both give fx 0.25, with ox 10 and 13.
    Key key{m.xx, m.yy, m.x0 - ox, m.y0 - oy, revision, true};
    auto sameLook = [](const Key& a, const Key& b) {
        return a.valid && b.valid && a.xx == b.xx && a.yy == b.yy && a.revision == b.revision;
    };
    pending_ = false;
    double placeX = ox, placeY = oy;
    bool make = false;
    if (!(surface_ && key == cached_)) {
        if (key == lastSeen_) {
            make = true;  // it stayed put: keep its picture
        } else {
            bool moved = sameLook(key, lastSeen_);
            lastSeen_ = key;
            if (surface_ && sameLook(key, cached_) && drawingStageFrame()) {
                // Moving by fractions of a pixel: the picture is shown on the nearest whole
                // pixels, and made again exactly where the node stops.
                placeX = std::round(m.x0 - cached_.fx);
                placeY = std::round(m.y0 - cached_.fy);
                pending_ = true;
            } else if (moved) {
                make = true;  // moving without growing: one picture serves every frame of it
            } else {
                if (surface_) cairo_surface_destroy(surface_);
                surface_ = nullptr;
                cached_ = {};
                pending_ = true;
                return false;
            }
        }
    }
    if (make) {
        // Device box of the bounds, in whole pixels around the placement.
        double x1 = m.x0 + m.xx * b.x, x2 = m.x0 + m.xx * b.right();
        double y1 = m.y0 + m.yy * b.y, y2 = m.y0 + m.yy * b.bottom();
        double l = std::floor(std::min(x1, x2)) - 1, r = std::ceil(std::max(x1, x2)) + 1;
        double t = std::floor(std::min(y1, y2)) - 1, bt = std::ceil(std::max(y1, y2)) + 1;
        // pending_ is still false here, so an oversized node counts as settled although it is
        // drawn directly.
        if ((r - l) * (bt - t) > kMaxPixels) return false;
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(r - l), int(bt - t));
        cairo_t* cc = cairo_create(surface_);
        cairo_matrix_t inCache = m;
        inCache.x0 -= l;
        inCache.y0 -= t;
        cairo_set_matrix(cc, &inCache);
        draw(cc);
        cairo_destroy(cc);
        cairo_surface_flush(surface_);
        cached_ = key;
        // With x0 10.25, scale 1 and b.x 0, l is 9 and the offset -1; at ox 13 the copy then
        // starts at 12.
        offsetX_ = l - ox;
        offsetY_ = t - oy;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, surface_, placeX + offsetX_, placeY + offsetY_);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, placeX + offsetX_, placeY + offsetY_, cairo_image_surface_get_width(surface_),
                    cairo_image_surface_get_height(surface_));
    // alpha is applied to the copy and is not in the key, so a fade does not remake the picture.
    if (alpha < 1) {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
    } else {
        cairo_fill(cr);
    }
    cairo_restore(cr);
    return true;
}

}  // namespace platform
