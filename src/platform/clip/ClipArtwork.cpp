/*
 * Renders Lottie artwork with rlottie into cairo surfaces and paints the one that belongs to a
 * clip frame. Loading splits the artwork into bands where it can; each band's frames are cached by
 * frame and pixel size, and several bands are blended into one composed surface. Drawing and
 * change detection share that cache, a use counter and a pin mark, which keeps whatever the
 * current call has touched from being evicted. Change detection needs the earlier frame still
 * cached at the same size, so it only has an answer after that frame was rendered.
 */
#include "platform/clip/ClipArtwork.h"

#include <cairo.h>
#include <rlottie.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/clip/ClipBands.h"
#include "platform/io/Json.h"

namespace platform {

namespace {

// No model cache: a clip's artwork must be gone when the clip is unloaded.
std::unique_ptr<rlottie::Animation> animationOf(const std::string& json, const std::string& resourcePath) {
    return rlottie::Animation::loadFromData(json, "", resourcePath, false);
}

// Which kTile squares of a rendered frame hold any pixel (premultiplied: clear is all zero).
std::vector<std::uint8_t> occupiedTiles(cairo_surface_t* surface, int width, int height) {
    // Rounded up, so a partial square at the right or bottom edge has a mark too: with squares of
    // 32, a width of 100 gives 4.
    constexpr int t = ClipArtwork::kTile;
    int across = (width + t - 1) / t, down = (height + t - 1) / t;
    std::vector<std::uint8_t> tiles(std::size_t(across) * down, 0);
    auto* pixels = cairo_image_surface_get_data(surface);
    auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(pixels + y * stride);
        std::uint8_t* marks = &tiles[std::size_t(y / t) * across];
        for (int i = 0; i < across; ++i) {
            // Once a square is marked, its remaining rows need no reading.
            if (marks[i]) continue;
            std::uint32_t any = 0;
            for (int x = i * t, end = std::min(width, x + t); x < end; ++x) any |= row[x];
            marks[i] = any != 0;
        }
    }
    return tiles;
}

// Both surfaces must be width x height. The last column and row are cut to the picture, so neither
// row padding nor memory past the end is compared.
bool tileDiffers(cairo_surface_t* a, cairo_surface_t* b, int col, int rowOfTiles, int width, int height) {
    constexpr int t = ClipArtwork::kTile;
    auto* pa = cairo_image_surface_get_data(a);
    auto* pb = cairo_image_surface_get_data(b);
    auto sa = static_cast<std::size_t>(cairo_image_surface_get_stride(a));
    auto sb = static_cast<std::size_t>(cairo_image_surface_get_stride(b));
    int x0 = col * t, bytes = (std::min(width, x0 + t) - x0) * 4;
    for (int y = rowOfTiles * t, end = std::min(height, y + t); y < end; ++y)
        if (std::memcmp(pa + y * sa + x0 * 4, pb + y * sb + x0 * 4, std::size_t(bytes)) != 0) return true;
    return false;
}

}  // namespace

std::unique_ptr<ClipArtwork> ClipArtwork::load(const std::string& lottieJson, const std::string& resourcePath,
                                               double width, double height, int clipFrames, std::string& error) {
    std::vector<Band> bands;
    // Text nested too deeply is not parsed here, and text that fails to parse comes back discarded
    // instead of throwing. Either way bands stays empty and the artwork is loaded whole further
    // down.
    if (jsonDepthWithin(lottieJson)) {
        auto root = nlohmann::ordered_json::parse(lottieJson, nullptr, false);
        auto split = root.is_discarded() ? std::vector<ClipBand>{} : splitLottie(root);
        if (split.size() > 1) {
            for (auto& b : split) {
                // The replace handler writes invalid UTF-8 as a substitute character, where the
                // default one would throw.
                auto animation = animationOf(b.lottie.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
                                             resourcePath);
                // Stopping early leaves fewer bands than the split has, which the size comparison
                // below turns into drawing the whole.
                if (!animation) break;
                bands.push_back({std::move(animation), b.stillFrom});
            }
            // Every band runs on the same timeline, or the whole is drawn as one.
            bool same = bands.size() == split.size();
            for (auto& b : bands) same = same && b.animation->totalFrame() == bands.front().animation->totalFrame();
            if (!same) bands.clear();
        } else if (split.size() == 1) {
            // A single band is the whole artwork, so only its still frame is worth keeping; the
            // animation is loaded from the unchanged text below.
            bands.push_back({nullptr, split.front().stillFrom});
        }
    }
    if (bands.size() <= 1) {
        // With no usable split it is not known when the picture stops changing, so kNever stands
        // in for the still frame.
        int still = bands.empty() ? ClipBand::kNever : bands.front().stillFrom;
        bands.clear();
        bands.push_back({animationOf(lottieJson, resourcePath), still});
    }
    if (!bands.front().animation) {
        error = "the Lottie artwork cannot be rendered";
        return nullptr;
    }
    if (bands.front().animation->totalFrame() < 1) {
        error = "the Lottie artwork has no frames";
        return nullptr;
    }
    return std::unique_ptr<ClipArtwork>(new ClipArtwork(std::move(bands), width, height, clipFrames));
}

// lottieFrames_ reads bands_ after the move, so bands_ has to be declared before it. The first
// band must have an animation with at least one frame, which load checks.
ClipArtwork::ClipArtwork(std::vector<Band> bands, double width, double height, int clipFrames)
    : bands_(std::move(bands)),
      width_(width),
      height_(height),
      clipFrames_(std::max(1, clipFrames)),
      lottieFrames_(static_cast<int>(bands_.front().animation->totalFrame())) {}

// Cache entries and the composed picture hold bare cairo pointers. Code that drops one must
// destroy its surface or hand it on, as evict does.
ClipArtwork::~ClipArtwork() {
    for (auto& e : cache_) cairo_surface_destroy(e.surface);
    if (composed_.surface) cairo_surface_destroy(composed_.surface);
}

// rlottie counts op - ip frames and its last drawable one is op - ip - 1; end on that one.
int ClipArtwork::lottieFrame(int clipFrame) const {
    // Clip frames count from 1, Lottie frames from 0. With 10 clip frames and 19 Lottie frames, 1
    // gives 0, 5 gives 8 and 10 gives 18. A one-frame clip returns early, which also avoids
    // dividing by zero.
    clipFrame = std::clamp(clipFrame, 1, clipFrames_);
    if (clipFrames_ == 1 || lottieFrames_ <= 1) return 0;
    return static_cast<int>(std::lround(double(clipFrame - 1) * (lottieFrames_ - 1) / (clipFrames_ - 1)));
}

// Every frame from stillFrom on becomes that one frame, so a band at rest needs one cache entry:
// with stillFrom 12, frames 12 to 18 all ask for 12.
int ClipArtwork::bandFrame(std::size_t band, int f) const { return std::min(f, bands_[band].stillFrom); }

std::uint64_t ClipArtwork::renders() const {
    std::uint64_t n = 0;
    for (auto& b : bands_) n += b.renders;
    return n;
}

// The composed picture counts towards the total that evict holds against kCacheBytes, although
// evict itself never frees it.
std::size_t ClipArtwork::cachedBytes() const {
    std::size_t n = 0;
    for (auto& e : cache_) n += std::size_t(e.width) * e.height * 4;
    if (composed_.surface) n += std::size_t(composed_.width) * composed_.height * 4;
    return n;
}

bool ClipArtwork::pixelSize(double sx, double sy, int& w, int& h) const {
    double pw = width_ * sx, ph = height_ * sy;
    // Written as a negated test so that NaN fails it as well. Less than half a pixel on either
    // side means nothing to draw, and w and h are left untouched.
    if (!(pw >= 0.5 && ph >= 0.5) || !std::isfinite(pw) || !std::isfinite(ph)) return false;
    // One factor for both sides keeps the proportions: if kMaxSide were 2048, 4096x1000 would
    // become 2048x500 and be scaled up when painted.
    double shrink = std::min({1.0, kMaxSide / pw, kMaxSide / ph});
    w = std::max(1, int(std::lround(pw * shrink)));
    h = std::max(1, int(std::lround(ph * shrink)));
    return true;
}

void ClipArtwork::draw(cairo_t* cr, int clipFrame, double alpha) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    int w = 0, h = 0;
    // The lengths of the matrix columns are the scales along each axis, so turning a clip does not
    // change its pixel size or miss the cache: xx 0 and yx 2 still give 2.
    if (!pixelSize(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy), w, h)) return;
    int f = lottieFrame(clipFrame);
    // The next use of the cache gets this number, so entries touched from here on count as pinned.
    // With the counter at 40, the mark is 41 and the next entry used carries 41. It must be lifted
    // again before returning.
    pinFrom_ = useClock_ + 1;

    cairo_save(cr);
    // From here one unit is one surface pixel: artwork 100 wide shown at scale 3 is rendered 300
    // wide and scaled by 1/3, which leaves a device scale of 1.
    cairo_scale(cr, width_ / w, height_ / h);
    cairo_matrix_t d;
    cairo_get_matrix(cr, &d);
    // Shown pixel for pixel: sit on the device grid so it stays as crisp as it was rendered.
    bool onePixel = std::fabs(d.xx - 1) < 1e-3 && std::fabs(d.yy - 1) < 1e-3 && std::fabs(d.xy) < 1e-9 &&
                    std::fabs(d.yx) < 1e-9;
    // Only the fractional part of the position is lost here, since scale and rotation were just
    // found to be none.
    if (onePixel) {
        cairo_identity_matrix(cr);
        cairo_translate(cr, std::round(d.x0), std::round(d.y0));
    }
    cairo_surface_t* surface = nullptr;
    if (bands_.size() == 1) {
        if (Entry* e = entry(0, bandFrame(0, f), w, h)) surface = e->surface;
    } else {
        surface = composed(f, w, h);
    }
    if (surface) {
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), onePixel ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
    pinFrom_ = kNoPin;
}

// No value means the change cannot be told, while an empty list means nothing changed. The scale
// of m must give the same pixel size as the earlier draw, or the old frames are not found.
std::optional<std::vector<Rectangle>> ClipArtwork::changedAreas(int from, int to, const Matrix& m) {
    int w = 0, h = 0;
    if (!pixelSize(std::hypot(m.a, m.b), std::hypot(m.c, m.d), w, h)) return std::nullopt;
    int lf = lottieFrame(from), lt = lottieFrame(to);
    int across = (w + kTile - 1) / kTile;
    std::vector<int> was, now;
    for (std::size_t b = 0; b < bands_.size(); ++b) {
        was.push_back(bandFrame(b, lf));
        now.push_back(bandFrame(b, lt));
    }
    pinFrom_ = useClock_ + 1;
    // Frames rendered for this comparison go into the same cache that draw reads.
    auto tiles = changedTiles(was, now, w, h);
    pinFrom_ = kNoPin;
    if (!tiles) return std::nullopt;
    std::vector<std::uint8_t>& changed = *tiles;
    int down = int(changed.size()) / std::max(1, across);
    bool any = std::find(changed.begin(), changed.end(), 1) != changed.end();
    std::vector<Rectangle> areas;
    if (!any) return areas;

    // Touching squares make one area.
    double kx = width_ / w, ky = height_ / h;
    std::vector<std::size_t> queue;
    // A flood fill over the squares: 1 is changed and not yet visited, 2 already belongs to an
    // area. Diagonal neighbours count as touching, so squares (0,0) and (1,1) share one box.
    for (std::size_t start = 0; start < changed.size(); ++start) {
        if (changed[start] != 1) continue;
        int l = int(start % across), r = l, t = int(start / across), btm = t;
        queue.assign(1, start);
        changed[start] = 2;
        while (!queue.empty()) {
            std::size_t i = queue.back();
            queue.pop_back();
            int cx = int(i % across), cy = int(i / across);
            l = std::min(l, cx), r = std::max(r, cx), t = std::min(t, cy), btm = std::max(btm, cy);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= across || ny >= down) continue;
                    std::size_t n = std::size_t(ny) * across + nx;
                    if (changed[n] == 1) {
                        changed[n] = 2;
                        queue.push_back(n);
                    }
                }
        }
        // Room for the filter when shown scaled.
        double x0 = l * kTile - 2, y0 = t * kTile - 2;
        double x1 = std::min(w, (r + 1) * kTile) + 2, y1 = std::min(h, (btm + 1) * kTile) + 2;
        // Back in the units of width_ and height_, before m is applied. With squares of 32,
        // columns 1 to 2 of a 200 pixel picture of artwork 100 wide span 30 to 98, so the area
        // starts at 15 and is 34 wide.
        areas.push_back({x0 * kx, y0 * ky, (x1 - x0) * kx, (y1 - y0) * ky});
    }
    // Past kMaxAreas, one box around them all replaces the list.
    if (areas.size() > kMaxAreas) {
        Rectangle all = areas.front();
        for (auto& a : areas) all = all.united(a);
        areas.assign(1, all);
    }
    return areas;
}

std::optional<std::vector<std::uint8_t>> ClipArtwork::changedTiles(const std::vector<int>& from,
                                                                   const std::vector<int>& to, int width, int height) {
    int across = (width + kTile - 1) / kTile, down = (height + kTile - 1) / kTile;
    std::vector<std::uint8_t> changed(std::size_t(across) * down, 0);
    for (std::size_t b = 0; b < bands_.size(); ++b) {
        // A band that shows the same frame cannot have changed, so resting bands cost nothing
        // here.
        if (from[b] == to[b]) continue;
        // Looked up only, never rendered: without the old picture the caller gets no answer.
        Entry* was = find(b, from[b], width, height);
        if (!was) return std::nullopt;
        // Pinned by the caller, so it outlives the render below.
        cairo_surface_t* old = was->surface;
        // The tile marks are copied because entry() may add to or erase from cache_, after which
        // was must not be used.
        std::vector<std::uint8_t> oldTiles = was->tiles;
        Entry* now = entry(b, to[b], width, height);
        if (!now) return std::nullopt;
        // A square that is empty in both frames is skipped without comparing pixels, and one
        // already marked by a lower band is not compared again.
        for (std::size_t i = 0; i < changed.size(); ++i)
            if (!changed[i] && (oldTiles[i] || now->tiles[i]) &&
                tileDiffers(old, now->surface, int(i % across), int(i / across), width, height))
                changed[i] = 1;
    }
    return changed;
}

// Blends as rlottie does when it draws one layer over another (premultiplied, each product
// taken as x * a / 256), so a pixel that one band alone covers comes out as in the whole.
static inline std::uint32_t byteMul(std::uint32_t c, std::uint32_t a) {
    // Two channels are multiplied at once. With a at most 255 a product fits in 16 bits, so it
    // cannot spill into its neighbour; a channel of 128 with a 128 gives 64.
    return ((((c >> 8) & 0x00ff00ffu) * a) & 0xff00ff00u) + ((((c & 0x00ff00ffu) * a) >> 8) & 0x00ff00ffu);
}

cairo_surface_t* ClipArtwork::composed(int f, int width, int height) {
    std::vector<int> frames;
    std::vector<cairo_surface_t*> parts;
    for (std::size_t b = 0; b < bands_.size(); ++b) {
        frames.push_back(bandFrame(b, f));
        Entry* e = entry(b, frames.back(), width, height);
        if (!e) return nullptr;
        // The surface is kept rather than the entry, since the next call to entry() may move
        // entries. Pinning in draw keeps the surfaces alive until they are blended.
        parts.push_back(e->surface);
    }
    Composed& c = composed_;
    if (c.surface && c.width == width && c.height == height && c.frames == frames) return c.surface;

    int across = (width + kTile - 1) / kTile, down = (height + kTile - 1) / kTile;
    std::optional<std::vector<std::uint8_t>> tiles;
    // Only squares that differ from the last composed frames need blending. If one of those frames
    // has left the cache there is no answer, and all squares are redone on the same surface.
    if (c.surface && c.width == width && c.height == height) tiles = changedTiles(c.frames, frames, width, height);
    if (!tiles) {
        if (!c.surface || c.width != width || c.height != height) {
            if (c.surface) cairo_surface_destroy(c.surface);
            c = {width, height, {}, cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)};
            // cairo reports a failed allocation through the status, not a null pointer. Clearing c
            // keeps the destructor from destroying the surface a second time.
            if (cairo_surface_status(c.surface) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(c.surface);
                c = {};
                return nullptr;
            }
        }
        tiles.emplace(std::size_t(across) * down, 1);
    }
    // Pixels are written directly, so cairo must finish its own work first and be told afterwards
    // with mark_dirty.
    cairo_surface_flush(c.surface);
    auto* out = cairo_image_surface_get_data(c.surface);
    auto outStride = static_cast<std::size_t>(cairo_image_surface_get_stride(c.surface));
    std::vector<const std::uint8_t*> in;
    std::vector<std::size_t> strides;
    for (auto* p : parts) {
        in.push_back(cairo_image_surface_get_data(p));
        strides.push_back(static_cast<std::size_t>(cairo_image_surface_get_stride(p)));
    }
    for (int ty = 0; ty < down; ++ty)
        for (int tx = 0; tx < across;) {
            if (!(*tiles)[std::size_t(ty) * across + tx]) {
                ++tx;
                continue;
            }
            // A run of squares on a row at once.
            int end = tx;
            while (end < across && (*tiles)[std::size_t(ty) * across + end]) ++end;
            int x0 = tx * kTile, x1 = std::min(width, end * kTile);
            for (int y = ty * kTile, yEnd = std::min(height, y + kTile); y < yEnd; ++y) {
                auto* d = reinterpret_cast<std::uint32_t*>(out + y * outStride);
                // The lowest band is copied, not blended, which wipes what the square held before;
                // the others then go over it in order.
                std::memcpy(d + x0, in[0] + y * strides[0] + x0 * 4, std::size_t(x1 - x0) * 4);
                for (std::size_t b = 1; b < in.size(); ++b) {
                    auto* s = reinterpret_cast<const std::uint32_t*>(in[b] + y * strides[b]);
                    for (int x = x0; x < x1; ++x) {
                        std::uint32_t p = s[x];
                        // Opaque pixels replace and clear ones are skipped. For a pixel of alpha
                        // 128, a channel of 200 underneath is cut to 200 * 127 / 256 = 99 before
                        // the new one is added.
                        if (p >= 0xff000000u) d[x] = p;
                        else if (p) d[x] = p + byteMul(d[x], 255 - (p >> 24));
                    }
                }
            }
            tx = end;
        }
    cairo_surface_mark_dirty(c.surface);
    // Recorded only once the pixels match, because the next call trusts these frames to decide
    // which squares it may leave alone.
    c.frames = std::move(frames);
    return c.surface;
}

// A lookup counts as a use: it moves the entry to the newest place and so pins it during a draw.
// The pointer holds only until cache_ next changes.
ClipArtwork::Entry* ClipArtwork::find(std::size_t band, int frame, int width, int height) {
    ++useClock_;
    for (auto& e : cache_)
        if (e.band == band && e.frame == frame && e.width == width && e.height == height) {
            e.lastUse = useClock_;
            return &e;
        }
    return nullptr;
}

ClipArtwork::Entry* ClipArtwork::entry(std::size_t band, int frame, int width, int height) {
    if (Entry* e = find(band, frame, width, height)) {
        if (frame != bands_[band].stillFrom) return e;
        // A band that stopped changing is shown on this frame again: once nothing in use
        // needs its earlier frames, they go.
        bool dropped = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (it->band == band && it->frame < frame && it->lastUse < pinFrom_) {
                cairo_surface_destroy(it->surface);
                it = cache_.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
        // Erasing may have moved the entries, so e can no longer be trusted and the frame is
        // looked up again.
        return dropped ? find(band, frame, width, height) : e;
    }

    // A playing clip replaces its oldest frame each time: keep the pixels, skip the allocation.
    cairo_surface_t* surface = evict(band, width, height);
    if (!surface) surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Both are premultiplied ARGB32 in native byte order; rlottie clears the area it draws.
    cairo_surface_flush(surface);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    // The final false turns off rlottie's keeping of proportions, so the artwork fills the whole
    // width x height, matching the scale that draw applies.
    bands_[band].animation->renderSync(static_cast<std::size_t>(frame),
                                       rlottie::Surface(pixels, std::size_t(width), std::size_t(height), stride), false);
    cairo_surface_mark_dirty(surface);
    ++bands_[band].renders;
    std::vector<std::uint8_t> tiles = occupiedTiles(surface, width, height);
    ++useClock_;
    // The new entry takes the newest use number, so it is pinned at once and later bands of the
    // same draw cannot evict it.
    cache_.push_back({band, frame, width, height, surface, useClock_, std::move(tiles)});
    return &cache_.back();
}

// Least recently shown first: a band keeps at most kCacheEntries frames, and all of them at most
// kCacheBytes, to fit a width x height frame of band; what this draw already uses stays.
// Returns an evicted surface of that size when there is one.
cairo_surface_t* ClipArtwork::evict(std::size_t band, int width, int height) {
    std::size_t incoming = std::size_t(width) * height * 4;
    cairo_surface_t* reusable = nullptr;
    auto older = [](auto& a, auto& b) { return a.lastUse < b.lastUse; };
    while (!cache_.empty()) {
        auto oldest = cache_.end();
        std::size_t mine = 0;
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (it->band == band) {
                ++mine;
                if (oldest == cache_.end() || older(*it, *oldest)) oldest = it;
            }
        // A band at its limit gives up its own oldest frame. Below the limit only the byte total
        // matters, and then the oldest frame of any band goes.
        if (mine < kCacheEntries) {
            if (cachedBytes() + incoming <= kCacheBytes) break;
            oldest = std::min_element(cache_.begin(), cache_.end(), older);
        }
        // When even the oldest candidate is pinned, so are the rest. The cache then goes over its
        // limits rather than lose a picture in use.
        if (oldest->lastUse >= pinFrom_) break;
        // The first surface of the right size passes to the caller, who then owns it; the others
        // are destroyed.
        if (!reusable && oldest->width == width && oldest->height == height) reusable = oldest->surface;
        else cairo_surface_destroy(oldest->surface);
        cache_.erase(oldest);
    }
    return reusable;
}

}  // namespace platform
