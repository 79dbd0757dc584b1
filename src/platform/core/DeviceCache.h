#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// Keeps a node's drawing at the device scale it was last drawn at, so a node that stays put is
// painted with one unfiltered copy instead of being filtered again. The picture is made when the
// same placement shows up twice in a row or the node moves without changing size; while it
// moves the picture is shown on whole device pixels, and made again exactly where it stops
// (pending() until then). Growing nodes are drawn directly and pay nothing extra.
class DeviceCache {
public:
    DeviceCache() = default;
    DeviceCache(const DeviceCache&) = delete;
    DeviceCache& operator=(const DeviceCache&) = delete;
    ~DeviceCache();

    // localBounds: what draw() covers in the current user space. revision: changes whenever
    // what draw() draws changes. Returns false when the caller must draw directly this time.
    bool paint(cairo_t* cr, const Rectangle& localBounds, double alpha, std::uint64_t revision,
               const std::function<void(cairo_t*)>& draw);
    void clear();
    bool holdsPicture() const { return surface_ != nullptr; }
    // The last paint was not the node's exact look (drawn directly, or the picture shown on the
    // nearest whole pixels): the next paint at the same placement differs.
    bool pending() const { return pending_; }

private:
    struct Key {
        double xx = 0, yy = 0, fx = 0, fy = 0;
        std::uint64_t revision = 0;
        bool valid = false;
        bool operator==(const Key&) const = default;
    };
    cairo_surface_t* surface_ = nullptr;
    Key cached_, lastSeen_;
    double offsetX_ = 0, offsetY_ = 0;  // the picture's top-left from the whole-pixel origin
    bool pending_ = false;
};

}  // namespace platform
