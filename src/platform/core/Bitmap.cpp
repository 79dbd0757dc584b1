/*
 * Holds pictures in cairo image surfaces, changes them with fills, copies, drawn objects or noise,
 * and draws them on the stage plain or stretched in nine slices. Reads go through pixels(), which
 * makes let-go pixels again; changes to the pixels call ownPixels() first, which ends that
 * remaking. A change raises revision_, which Bitmap and NineSlice hand to their caches and mix
 * into drawRevision so that an old rendering is not taken for the new one. Remakeable pictures
 * share one list and one counter, plain statics without a lock, and releaseIdle uses both to find
 * the pictures nobody has used lately.
 */
#include "platform/core/Bitmap.h"

#include <cairo.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/core/Renderer.h"

namespace platform {

namespace {
// Rounds to the nearest step: alpha 128 and channel 200 give (25600 + 127) / 255 = 100.
std::uint32_t premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 0xff) << 16) | (mul((argb >> 8) & 0xff) << 8) | mul(argb & 0xff);
}
// Rounding makes the way back inexact: channel 100 at alpha 128 gives (25500 + 64) / 128 = 199,
// where 200 went in. The cap at 255 keeps a channel larger than its alpha from spilling into the
// next one.
std::uint32_t unpremultiply(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 255) return p;
    // Fully transparent pixels carry no colour, and dividing by alpha would divide by zero.
    if (a == 0) return 0;
    auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (div((p >> 16) & 0xff) << 16) | (div((p >> 8) & 0xff) << 8) | div(p & 0xff);
}

// The remakeable pictures, for releaseIdle, and the count of its calls. Never destroyed: a
// picture held by another static may outlive it at exit and still unregister.
std::vector<const BitmapData*>& remakeables() {
    // Raw pointers without ownership: a picture is listed exactly while its remake_ is set, and
    // forgetRemake takes it out before it dies.
    static auto* all = new std::vector<const BitmapData*>;
    return *all;
}
// Counts calls of releaseIdle. A picture copies it into lastUse_ when used, so the difference is
// its idle time in calls.
std::uint64_t sweeps = 0;
}  // namespace

// Negative sizes become 0. When cairo cannot make the surface the picture ends up 0 by 0 without
// pixels, and nothing is thrown.
BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
    surface_ = cairo_image_surface_create(transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width_, height_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        width_ = height_ = 0;
        return;
    }
    if (!transparent) fill |= 0xff000000u;
    // A new cairo image surface is already zeroed, so a transparent black fill needs no drawing.
    if (fill != 0) fillRect(rect(), fill);
}

// The result is never null: a null or failed surface gives an empty, disposed picture. A failed
// surface is destroyed here too, since ownership has passed either way.
std::shared_ptr<BitmapData> BitmapData::adopt(cairo_surface_t* surface, bool transparent) {
    std::shared_ptr<BitmapData> d(new BitmapData());
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        if (surface) cairo_surface_destroy(surface);
        return d;
    }
    d->surface_ = surface;
    d->width_ = cairo_image_surface_get_width(surface);
    d->height_ = cairo_image_surface_get_height(surface);
    d->transparent_ = transparent;
    return d;
}

// Without a positive size or a maker the result is an empty picture. Otherwise it reports its size
// at once and does not count as disposed, though it holds no pixels until pixels() calls make.
std::shared_ptr<BitmapData> BitmapData::deferred(int width, int height, bool transparent,
                                                 std::function<std::shared_ptr<BitmapData>()> make) {
    std::shared_ptr<BitmapData> d(new BitmapData());
    if (width <= 0 || height <= 0 || !make) return d;
    d->width_ = width;
    d->height_ = height;
    d->transparent_ = transparent;
    d->remake_ = std::move(make);
    d->lastUse_ = sweeps;
    remakeables().push_back(d.get());
    return d;
}

BitmapData::~BitmapData() { dispose(); }

// The maker goes first, or the next read would bring the pixels back. The width and height stay as
// they were, and the raised revision tells drawers that the picture changed.
void BitmapData::dispose() {
    forgetRemake();
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    ++revision_;
}

// Const because pixels() calls it when a remake fails. The early return relies on a picture
// without a maker not being in the list.
void BitmapData::forgetRemake() const {
    if (!remake_) return;
    remake_ = nullptr;
    auto& all = remakeables();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void BitmapData::setRemake(std::function<std::shared_ptr<BitmapData>()> remake) {
    // Pixels must be present now, so this cannot revive a disposed picture or replace the maker of
    // one whose pixels are let go.
    if (!surface_ || !remake) return;
    // A second call swaps the maker without listing the picture twice.
    if (!remake_) remakeables().push_back(this);
    remake_ = std::move(remake);
    lastUse_ = sweeps;
}

// Each call counts as a use, even when it finds no pixels. Callers must be ready for null: the
// picture may be disposed or its remake may have failed.
cairo_surface_t* BitmapData::pixels() const {
    lastUse_ = sweeps;
    if (surface_ || !remake_) return surface_;
    std::shared_ptr<BitmapData> again;
    try {
        again = remake_();
    } catch (...) {
        // A maker that throws is treated like one that returns nothing, so drawing code sees null
        // instead of an exception.
        again = nullptr;
    }
    // Size and format must match because width_, height_ and transparent_ are not updated here,
    // and pixel access relies on them. It looks at surface_ directly, so a deferred picture
    // without pixels does not pass.
    if (again && again->surface_ && again->width_ == width_ && again->height_ == height_ &&
        cairo_image_surface_get_format(again->surface_) ==
            (transparent_ ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24)) {
        surface_ = again->surface_;
        // The surface changes owner; left in place, it would be destroyed together with the
        // temporary picture.
        again->surface_ = nullptr;
    } else {
        // Not the same picture any more: it stays freed rather than show something else.
        forgetRemake();
    }
    return surface_;
}

// Makes let-go pixels before dropping the maker; the other way round they would be lost. surface_
// can still be null afterwards, so callers check it.
void BitmapData::ownPixels() {
    pixels();
    forgetRemake();
}

void BitmapData::markShown() const { lastUse_ = sweeps; }

// With idleFrames 2, a picture last used at count 10 survives calls 11 and 12 and is let go at 13,
// where 13 - 10 > 2. A negative value works as 0, which frees whatever was not used since the
// previous call.
int BitmapData::releaseIdle(int idleFrames) {
    ++sweeps;
    int released = 0;
    for (const BitmapData* d : remakeables())
        if (d->surface_ && sweeps - d->lastUse_ > std::uint64_t(std::max(idleFrames, 0))) {
            cairo_surface_destroy(d->surface_);
            // The picture stays listed with its maker, and its revision does not move, since the
            // same pixels are to come back.
            d->surface_ = nullptr;
            ++released;
        }
#if defined(__GLIBC__)
    // Large pictures often sit inside the allocator's heap, which keeps freed pages unless asked.
    if (released > 0) malloc_trim(0);
#endif
    return released;
}

// Uses the stride, so row padding counts. Asking is a use like any other and makes let-go pixels
// again.
std::size_t BitmapData::byteSize() const {
    cairo_surface_t* s = pixels();
    return s ? static_cast<std::size_t>(cairo_image_surface_get_stride(s)) * height_ : 0;
}

void BitmapData::markDirty() {
    ownPixels();
    if (surface_) cairo_surface_mark_dirty(surface_);
    ++revision_;
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    cairo_surface_t* s = pixels();
    if (!s || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Cairo may hold back drawing; a flush is required before its memory is read or written
    // directly.
    cairo_surface_flush(s);
    auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    std::uint32_t p;
    std::memcpy(&p, row + 4 * x, 4);
    // In an RGB24 surface the top byte is undefined, so alpha is set to opaque here.
    if (!transparent_) return p | 0xff000000u;
    return unpremultiply(p);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    ownPixels();
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    cairo_surface_flush(surface_);
    auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    // An opaque picture ignores the alpha given and stores the colour as it is.
    std::uint32_t p = transparent_ ? premultiply(argb) : (argb | 0xff000000u);
    std::memcpy(row + 4 * x, &p, 4);
    markDirty();
}

void BitmapData::fillRect(const Rectangle& r, std::uint32_t argb) {
    ownPixels();
    if (!surface_) return;
    cairo_t* cr = cairo_create(surface_);
    // SOURCE replaces instead of blending, so filling with a transparent colour clears the area.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    double a = transparent_ ? ((argb >> 24) & 0xff) / 255.0 : 1.0;
    Rgba c = Rgba::fromRgb(argb & 0xffffff, a);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    // Whole-pixel edges keep antialiasing from leaving half-covered borders. Parts outside the
    // picture are cut off by cairo.
    cairo_rectangle(cr, std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height));
    cairo_fill(cr);
    cairo_destroy(cr);
    ++revision_;
}

void BitmapData::copyPixels(const BitmapData& src, const Rectangle& srcRect, Point dest) {
    ownPixels();
    // Calling src.pixels() is also what makes src.surface_ usable further down.
    if (!surface_ || !src.pixels()) return;
    Rectangle s = srcRect.intersection(src.rect());
    if (s.isEmpty()) return;
    // When the source rectangle is cut at the picture's edge, the target moves by the same amount.
    // With srcRect.x = -3, width 10 and dest.x = 20, s starts at 0 with width 7 and lands at 23.
    double dx = std::round(dest.x + (s.x - srcRect.x)), dy = std::round(dest.y + (s.y - srcRect.y));
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, src.surface_, dx - std::round(s.x), dy - std::round(s.y));
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, dx, dy, std::round(s.width), std::round(s.height));
    cairo_fill(cr);
    cairo_destroy(cr);
    ++revision_;
}

void BitmapData::draw(DisplayObject& source, const Matrix& m, std::optional<Rectangle> clip) {
    ownPixels();
    if (!surface_) return;
    cairo_t* cr = cairo_create(surface_);
    if (clip) {
        // Set before m comes into play, so the clip is in this picture's own pixels.
        cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
        cairo_clip(cr);
    }
    renderContentsOf(cr, source, m);
    cairo_destroy(cr);
    ++revision_;
}

void BitmapData::draw(const BitmapData& source, const Matrix& m, bool smoothing) {
    ownPixels();
    // A matrix that cannot be inverted would put the cairo context into an error state. Unlike
    // copyPixels, this blends over what is there, cairo's default operator.
    if (!surface_ || !source.pixels() || !m.isInvertible()) return;
    cairo_t* cr = cairo_create(surface_);
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
    cairo_set_source_surface(cr, source.surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, source.width_, source.height_);
    cairo_fill(cr);
    cairo_destroy(cr);
    ++revision_;
}

// ---- Perlin noise (improved noise with a seeded permutation; periodic when stitched)

namespace {
// One noise field per seed. The table is a shuffle of 0 to 255 written twice, so perm[a0 + y.i0],
// whose index reaches at most 255 + 255 = 510, needs no wrapping.
struct PerlinSource {
    std::array<int, 512> perm{};
    explicit PerlinSource(std::uint32_t seed) {
        std::array<int, 256> p{};
        for (int i = 0; i < 256; ++i) p[i] = i;
        std::mt19937 rng(seed);
        for (int i = 255; i > 0; --i) std::swap(p[i], p[std::uniform_int_distribution<int>(0, i)(rng)]);
        for (int i = 0; i < 512; ++i) perm[i] = p[i & 255];
    }
    // Runs from 0 to 1 with flat ends (0.5 stays 0.5), so neighbouring cells join without visible
    // creases.
    static double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    // The eight gradient directions as coefficients: a table, not a branch per corner (which
    // the random hashes make unpredictable). Same values: x + y, -x + y, x - y, -x - y, x, -x, y, -y.
    static double grad(int h, double x, double y) {
        static constexpr double gx[8] = {1, -1, 1, -1, 1, -1, 0, 0};
        static constexpr double gy[8] = {1, 1, -1, -1, 0, 0, 1, -1};
        return gx[h & 7] * x + gy[h & 7] * y;
    }
    // Where one coordinate falls on the lattice: the cell corners and the offset in the cell.
    struct Lattice {
        int i0, i1;
        double f, fade;
    };
    // px > 0 makes it repeat with that period (in lattice cells).
    static Lattice lattice(double x, int px) {
        int xi = static_cast<int>(std::floor(x));
        double xf = x - xi;
        // With period 4, cell 3 has corners 3 and 0, so the last cell leads back into the first.
        // Adding p after the first remainder keeps negative cells in range.
        auto wrap = [](int v, int p) { return p > 0 ? ((v % p) + p) % p : v; };
        return {wrap(xi, px) & 255, wrap(xi + 1, px) & 255, xf, fade(xf)};
    }
    // Noise in about [-1, 1].
    double noise(const Lattice& x, const Lattice& y) const {
        double xf = x.f, yf = y.f, u = x.fade, v = y.fade;
        int a0 = perm[x.i0], a1 = perm[x.i1];
        double n00 = grad(perm[a0 + y.i0], xf, yf), n10 = grad(perm[a1 + y.i0], xf - 1, yf);
        double n01 = grad(perm[a0 + y.i1], xf, yf - 1), n11 = grad(perm[a1 + y.i1], xf - 1, yf - 1);
        // Blends along x on the upper and lower cell edge, then between the two along y.
        double a = n00 + u * (n10 - n00), b = n01 + u * (n11 - n01);
        return (a + v * (b - a)) * 0.7071;
    }
};
}  // namespace

void BitmapData::perlinNoise(double baseX, double baseY, int octaves, int seed, bool stitch, bool fractal,
                             unsigned channels, bool grayScale) {
    ownPixels();
    if (!surface_ || width_ == 0 || height_ == 0) return;
    // A feature size below one pixel is raised to 1, which also rules out dividing by zero below.
    baseX = std::max(baseX, 1.0);
    baseY = std::max(baseY, 1.0);
    octaves = std::clamp(octaves, 1, 12);
    std::vector<unsigned> chans;
    if (grayScale) chans = {0};
    else
        for (unsigned c : {Red, Green, Blue, Alpha})
            if (channels & c) chans.push_back(c);
    std::vector<PerlinSource> sources;
    // Each channel gets its own field, numbered by its place in chans and not by its colour: with
    // seed 1, red, green and blue use 7919, 7920 and 7921, while blue alone uses 7919.
    for (std::size_t i = 0; i < chans.size(); ++i) sources.emplace_back(static_cast<std::uint32_t>(seed) * 7919u + i);

    cairo_surface_flush(surface_);
    auto* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    // An opaque picture and gray noise keep alpha at 255, even when Alpha is asked for.
    bool writeAlpha = transparent_ && (channels & Alpha) && !grayScale;
    // Each octave's lattice position of every column and every row, worked out once.
    std::vector<PerlinSource::Lattice> columns(std::size_t(octaves) * width_), rows(std::size_t(octaves) * height_);
    std::vector<double> amps(octaves);
    double amp = 1, norm = 0, fx = 1.0 / baseX, fy = 1.0 / baseY;
    for (int o = 0; o < octaves; ++o) {
        int px = 0, py = 0;
        if (stitch) {
            // Tiling needs a whole number of cells across the picture, so the feature size gives
            // way: width 100 with baseX 30 is 3.33 cells, rounded to 3 of 33.3 pixels each. Column
            // 100 would be at position 3, which wraps to 0, the start of column 0.
            px = std::max(1, static_cast<int>(std::round(width_ * fx)));
            py = std::max(1, static_cast<int>(std::round(height_ * fy)));
        }
        for (int x = 0; x < width_; ++x)
            columns[std::size_t(o) * width_ + x] = PerlinSource::lattice(stitch ? x * px / double(width_) : x * fx, px);
        for (int y = 0; y < height_; ++y)
            rows[std::size_t(o) * height_ + y] = PerlinSource::lattice(stitch ? y * py / double(height_) : y * fy, py);
        amps[o] = amp;
        // The sum of the weights, 1 + 0.5 + 0.25 = 1.75 for three octaves; dividing by it keeps
        // the brightness range the same for any number of octaves.
        norm += amp;
        amp *= 0.5;
        fx *= 2;
        fy *= 2;
    }
    std::vector<double> values(chans.size());
    for (int y = 0; y < height_; ++y) {
        auto* row = data + y * stride;
        for (int x = 0; x < width_; ++x) {
            for (std::size_t ci = 0; ci < chans.size(); ++ci) {
                double sum = 0;
                for (int o = 0; o < octaves; ++o) {
                    double n = sources[ci].noise(columns[std::size_t(o) * width_ + x], rows[std::size_t(o) * height_ + y]);
                    sum += (fractal ? n : std::fabs(n)) * amps[o];
                }
                double v = sum / norm;
                // Signed noise is moved from [-1, 1] to [0, 1], so 0 becomes middle gray, 128.
                // Turbulence is already non-negative, so there 0 stays black.
                values[ci] = fractal ? (v + 1) / 2 : v;
            }
            std::uint32_t r = 0, g = 0, b = 0, a = 255;
            auto to8 = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
            if (grayScale) {
                r = g = b = to8(values[0]);
            } else {
                for (std::size_t ci = 0; ci < chans.size(); ++ci) {
                    std::uint32_t v = to8(values[ci]);
                    if (chans[ci] == Red) r = v;
                    if (chans[ci] == Green) g = v;
                    if (chans[ci] == Blue) b = v;
                    if (chans[ci] == Alpha && writeAlpha) a = v;
                }
            }
            std::uint32_t p = premultiply((a << 24) | (r << 16) | (g << 8) | b);
            std::memcpy(row + 4 * x, &p, 4);
        }
    }
    // The pixels were written behind cairo's back; one call at the end covers them and raises the
    // revision once.
    markDirty();
}

// ---- Bitmap

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, PixelSnapping snapping, bool smoothing)
    : snapping_(snapping), smoothing_(smoothing) {
    setBitmapData(std::move(data));
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> d) {
    data_ = std::move(d);
    // Revisions start at 0 in every picture, so a new one may carry the same number as the old and
    // the cache could not tell them apart.
    cache_.clear();
    width_ = data_ ? data_->width() : 0;
    height_ = data_ ? data_->height() : 0;
    invalidate();
}

void Bitmap::setSmoothing(bool s) {
    // The cache need not be cleared: drawContent puts this flag into the revision it gives the
    // cache.
    smoothing_ = s;
    invalidate();
}

void Bitmap::setPixelSnapping(PixelSnapping s) {
    snapping_ = s;
    invalidate();
}

namespace {
// The object's own changes and its pixels' changes in one number.
std::uint64_t withPixels(std::uint64_t own, const std::shared_ptr<BitmapData>& data) {
    // The object's count sits in the upper 32 bits. Adding 1 keeps a fresh picture at revision 0
    // apart from having no picture.
    return (own << 32) ^ (data ? data->revision() + 1 : 0);
}
}  // namespace

std::uint64_t Bitmap::drawRevision() const { return withPixels(DisplayObject::drawRevision(), data_); }
std::uint64_t NineSlice::drawRevision() const { return withPixels(DisplayObject::drawRevision(), data_); }

Rectangle Bitmap::contentBounds() const { return {0, 0, double(width_), double(height_)}; }

void Bitmap::drawContent(RenderContext& ctx) {
    // A picture whose pixels are merely let go is not disposed and goes on to be made again.
    if (!data_ || data_->disposed()) return;
    cairo_t* cr = ctx.cr;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // True without rotation or skew; mirroring still counts, as the scales may be negative.
    bool axis = std::fabs(m.xy) < 1e-9 && std::fabs(m.yx) < 1e-9;
    bool unscaled = axis && std::fabs(std::fabs(m.xx) - 1) < 1e-3 && std::fabs(std::fabs(m.yy) - 1) < 1e-3;
    // Auto snaps unscaled pictures, so an origin at 10.4 moves to 10, while one scaled by 1.5
    // keeps its fraction. The moved origin stays in ctx.cr; this method does not put the old
    // matrix back.
    if ((snapping_ == PixelSnapping::Always && axis) || (snapping_ == PixelSnapping::Auto && unscaled)) {
        m.x0 = std::round(m.x0);
        m.y0 = std::round(m.y0);
        cairo_set_matrix(cr, &m);
    }
    // A mask is drawn without ctx.alpha and past the cache.
    if (ctx.asMask) {
        cairo_surface_t* pixels = data_->surface();
        if (!pixels) return;
        cairo_set_source_surface(cr, pixels, 0, 0);
        cairo_rectangle(cr, 0, 0, width_, height_);
        cairo_fill(cr);
        return;
    }
    // Unscaled on whole pixels is already a plain copy; anything filtered is worth keeping.
    bool exact = unscaled && m.x0 == std::round(m.x0) && m.y0 == std::round(m.y0);
    // The low bit holds the smoothing: revision 5 gives 11 when smoothed and 10 when not, so
    // switching it never matches an older entry.
    std::uint64_t revision = (data_->revision() << 1) | (smoothing_ ? 1 : 0);
    // The picture is drawn at full alpha for the cache and ctx.alpha goes to paint separately.
    // When paint answers false, the picture is drawn directly below.
    if (!exact && cache_.paint(cr, contentBounds(), ctx.alpha, revision,
                               [&](cairo_t* c) { drawPicture(c, 1.0, axis); }))
        return;
    drawPicture(cr, ctx.alpha, axis);
}

void Bitmap::drawPicture(cairo_t* cr, double alpha, bool axis) {
    // Null only when let-go pixels could not be made again.
    cairo_surface_t* pixels = data_->surface();
    if (!pixels) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_save(cr);
    // Cairo ties a source to the matrix in force when it is set, so this must come before
    // cairo_identity_matrix; afterwards the picture would lose its position and scale.
    cairo_set_source_surface(cr, pixels, 0, 0);
    bool unscaled = axis && std::fabs(std::fabs(m.xx) - 1) < 1e-3 && std::fabs(std::fabs(m.yy) - 1) < 1e-3;
    bool exact = unscaled && m.x0 == std::round(m.x0) && m.y0 == std::round(m.y0);
    cairo_pattern_set_filter(cairo_get_source(cr),
                             smoothing_ && !exact ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    // Repeats the border pixels outwards: the rounded box may reach slightly past the picture, and
    // bilinear sampling would otherwise mix in transparency at the edges.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    if (axis) {
        // Unrotated: cover whole device pixels. A pixel-aligned box composites on pixman's fast
        // paths, where an antialiased edge would need a coverage mask.
        double x1 = m.x0, x2 = m.x0 + m.xx * width_, y1 = m.y0, y2 = m.y0 + m.yy * height_;
        // With origin 10.4, scale 1.5 and width 21 the span 10.4 to 41.9 becomes 10 to 42. Min and
        // max put the edges in order when a negative scale mirrors the picture.
        double l = std::round(std::min(x1, x2)), r = std::round(std::max(x1, x2));
        double t = std::round(std::min(y1, y2)), b = std::round(std::max(y1, y2));
        // Too thin to reach a whole pixel, such as 10.1 to 10.4: nothing is drawn.
        if (r <= l || b <= t) {
            cairo_restore(cr);
            return;
        }
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, l, t, r - l, b - t);
    } else {
        cairo_rectangle(cr, 0, 0, width_, height_);
    }
    if (alpha < 1) {
        // cairo_fill takes no alpha, so the box becomes a clip and the source is painted through
        // it.
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
    } else {
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// ---- NineSlice

NineSlice::NineSlice(std::shared_ptr<BitmapData> data, Rectangle grid, bool smoothing)
    : data_(std::move(data)), grid_(grid), smoothing_(smoothing) {
    int w = data_ ? data_->width() : 0, h = data_ ? data_->height() : 0;
    // Keep the grid inside the picture so every slice has a non-negative size.
    grid_.x = std::clamp(std::floor(grid_.x), 0.0, double(w));
    grid_.y = std::clamp(std::floor(grid_.y), 0.0, double(h));
    // Limited by the x already clamped above: in a picture 30 wide, a grid at 10.5 with width 25
    // becomes x 10 and width 20.
    grid_.width = std::clamp(std::ceil(grid_.width), 0.0, w - grid_.x);
    grid_.height = std::clamp(std::ceil(grid_.height), 0.0, h - grid_.y);
}

Rectangle NineSlice::contentBounds() const {
    if (!data_) return {};
    return {0, 0, double(data_->width()), double(data_->height())};
}

void NineSlice::drawContent(RenderContext& ctx) {
    // drawSlices divides by the scale, so a scale of zero must not get there.
    if (data_ && !data_->disposed() && scaleX() != 0 && scaleY() != 0) {
        // The revision alone is enough here, since the grid and the smoothing are fixed at
        // construction.
        bool cached = !ctx.asMask && cache_.paint(ctx.cr, contentBounds(), ctx.alpha, data_->revision(),
                                                  [&](cairo_t* c) { drawSlices(c, 1.0); });
        if (!cached) drawSlices(ctx.cr, ctx.asMask ? 1.0 : ctx.alpha);
    }
    // Comes last so the children lie over the panel, and runs even when there is no picture.
    Sprite::drawContent(ctx);
}

void NineSlice::drawSlices(cairo_t* cr, double alpha) {
    cairo_surface_t* pixels = data_->surface();
    if (!pixels) return;
    double W = data_->width(), H = data_->height();
    double sx = scaleX(), sy = scaleY();
    // Draw in a space without the size of this sprite's own scale (its mirroring stays), so the
    // corners keep their size.
    cairo_save(cr);
    // Expects cr to carry this sprite's scale already. With scaleX -2 it divides by 2, leaving -1,
    // the mirroring.
    cairo_scale(cr, 1 / std::fabs(sx), 1 / std::fabs(sy));
    double tw = W * std::fabs(sx), th = H * std::fabs(sy);
    double cl = grid_.x, cr_ = W - grid_.right(), ct = grid_.y, cb = H - grid_.bottom();
    // Corners shrink together when the panel is smaller than they are.
    double kx = (cl + cr_ > tw && cl + cr_ > 0) ? tw / (cl + cr_) : 1;
    double ky = (ct + cb > th && ct + cb > 0) ? th / (ct + cb) : 1;
    double srcX[4] = {0, grid_.x, grid_.right(), W};
    double srcY[4] = {0, grid_.y, grid_.bottom(), H};
    double dstX[4] = {0, cl * kx, tw - cr_ * kx, tw};
    double dstY[4] = {0, ct * ky, th - cb * ky, th};
    // Snap the slice edges to whole device pixels: neighbouring slices meet without a seam and
    // every clip is a plain pixel rectangle, which is far cheaper than an antialiased one.
    cairo_matrix_t dm;
    // Read after the scaling above, because the slice edges are in that space.
    cairo_get_matrix(cr, &dm);
    bool axis = std::fabs(dm.xy) < 1e-9 && std::fabs(dm.yx) < 1e-9 && dm.xx != 0 && dm.yy != 0;
    if (axis)
        for (int i = 0; i < 4; ++i) {
            // Rounds in device pixels and converts back: scale 1 and origin 0.3 turn edge 10 into
            // 9.7, which lands on device pixel 10.
            dstX[i] = (std::round(dm.xx * dstX[i] + dm.x0) - dm.x0) / dm.xx;
            dstY[i] = (std::round(dm.yy * dstY[i] + dm.y0) - dm.y0) / dm.yy;
        }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sw = srcX[c + 1] - srcX[c], sh = srcY[r + 1] - srcY[r];
            double dw = dstX[c + 1] - dstX[c], dh = dstY[r + 1] - dstY[r];
            // Skips slices emptied by the grid, the shrinking or the snapping; it also keeps zero
            // out of the divisions below.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            cairo_save(cr);
            cairo_rectangle(cr, dstX[c], dstY[r], dw, dh);
            cairo_clip(cr);
            // Together these three steps map the slice's picture pixels onto its target box, so
            // the source can be placed at its own picture coordinates.
            cairo_translate(cr, dstX[c], dstY[r]);
            cairo_scale(cr, dw / sw, dh / sh);
            cairo_translate(cr, -srcX[c], -srcY[r]);
            // Each slice is its own pattern clamped to its edges: no bleed from the neighbour.
            cairo_surface_t* sub = cairo_surface_create_for_rectangle(pixels, srcX[c], srcY[r], sw, sh);
            cairo_set_source_surface(cr, sub, srcX[c], srcY[r]);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(cairo_get_source(cr), smoothing_ ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
            if (alpha >= 1) cairo_paint(cr);
            else cairo_paint_with_alpha(cr, alpha);
            // Gives up this function's reference; the pattern set on cr keeps its own until the
            // restore.
            cairo_surface_destroy(sub);
            cairo_restore(cr);
        }
    cairo_restore(cr);
}

}  // namespace platform
