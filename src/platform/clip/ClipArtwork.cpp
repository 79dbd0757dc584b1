#include "platform/clip/ClipArtwork.h"

#include <cairo.h>
#include <rlottie.h>

#include <algorithm>
#include <cmath>

namespace platform {

std::unique_ptr<ClipArtwork> ClipArtwork::load(const std::string& lottieJson, const std::string& resourcePath,
                                               double width, double height, int clipFrames, std::string& error) {
    // No model cache: a clip's artwork must be gone when the clip is unloaded.
    auto animation = rlottie::Animation::loadFromData(lottieJson, "", resourcePath, false);
    if (!animation) {
        error = "the Lottie artwork cannot be rendered";
        return nullptr;
    }
    if (animation->totalFrame() < 1) {
        error = "the Lottie artwork has no frames";
        return nullptr;
    }
    return std::unique_ptr<ClipArtwork>(new ClipArtwork(std::move(animation), width, height, clipFrames));
}

ClipArtwork::ClipArtwork(std::unique_ptr<rlottie::Animation> animation, double width, double height, int clipFrames)
    : animation_(std::move(animation)),
      width_(width),
      height_(height),
      clipFrames_(std::max(1, clipFrames)),
      lottieFrames_(static_cast<int>(animation_->totalFrame())) {}

ClipArtwork::~ClipArtwork() {
    for (auto& e : cache_) cairo_surface_destroy(e.surface);
}

// rlottie counts op - ip frames and its last drawable one is op - ip - 1; end on that one.
int ClipArtwork::lottieFrame(int clipFrame) const {
    clipFrame = std::clamp(clipFrame, 1, clipFrames_);
    if (clipFrames_ == 1 || lottieFrames_ <= 1) return 0;
    return static_cast<int>(std::lround(double(clipFrame - 1) * (lottieFrames_ - 1) / (clipFrames_ - 1)));
}

std::size_t ClipArtwork::cachedBytes() const {
    std::size_t n = 0;
    for (auto& e : cache_) n += std::size_t(e.width) * e.height * 4;
    return n;
}

void ClipArtwork::draw(cairo_t* cr, int clipFrame, double alpha) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double pw = width_ * std::hypot(m.xx, m.yx), ph = height_ * std::hypot(m.xy, m.yy);
    if (!(pw >= 0.5 && ph >= 0.5) || !std::isfinite(pw) || !std::isfinite(ph)) return;
    double shrink = std::min({1.0, kMaxSide / pw, kMaxSide / ph});
    int w = std::max(1, int(std::lround(pw * shrink))), h = std::max(1, int(std::lround(ph * shrink)));
    cairo_surface_t* surface = frameSurface(lottieFrame(clipFrame), w, h);
    if (!surface) return;

    cairo_save(cr);
    cairo_scale(cr, width_ / w, height_ / h);
    cairo_matrix_t d;
    cairo_get_matrix(cr, &d);
    // Shown pixel for pixel: sit on the device grid so it stays as crisp as it was rendered.
    bool onePixel = std::fabs(d.xx - 1) < 1e-3 && std::fabs(d.yy - 1) < 1e-3 && std::fabs(d.xy) < 1e-9 &&
                    std::fabs(d.yx) < 1e-9;
    if (onePixel) {
        cairo_identity_matrix(cr);
        cairo_translate(cr, std::round(d.x0), std::round(d.y0));
    }
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), onePixel ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

cairo_surface_t* ClipArtwork::frameSurface(int lottieFrame, int width, int height) {
    ++useClock_;
    for (auto& e : cache_)
        if (e.frame == lottieFrame && e.width == width && e.height == height) {
            e.lastUse = useClock_;
            return e.surface;
        }

    // A playing clip replaces its oldest frame each time: keep the pixels, skip the allocation.
    cairo_surface_t* surface = evict(width, height);
    if (!surface) surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Both are premultiplied ARGB32 in native byte order; rlottie clears the area it draws.
    cairo_surface_flush(surface);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    animation_->renderSync(static_cast<std::size_t>(lottieFrame),
                           rlottie::Surface(pixels, std::size_t(width), std::size_t(height), stride), false);
    cairo_surface_mark_dirty(surface);
    ++renders_;
    cache_.push_back({lottieFrame, width, height, surface, useClock_});
    return surface;
}

// Least recently shown first, until a width x height frame fits. Returns an evicted surface of
// that size when there is one.
cairo_surface_t* ClipArtwork::evict(int width, int height) {
    std::size_t incoming = std::size_t(width) * height * 4;
    cairo_surface_t* reusable = nullptr;
    while (!cache_.empty() && (cache_.size() >= kCacheEntries || cachedBytes() + incoming > kCacheBytes)) {
        auto oldest = std::min_element(cache_.begin(), cache_.end(),
                                       [](auto& a, auto& b) { return a.lastUse < b.lastUse; });
        if (!reusable && oldest->width == width && oldest->height == height) reusable = oldest->surface;
        else cairo_surface_destroy(oldest->surface);
        cache_.erase(oldest);
    }
    return reusable;
}

}  // namespace platform
