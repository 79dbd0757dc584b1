#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/DeviceCache.h"
#include "platform/core/DisplayObject.h"
#include "platform/core/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// Pixels: premultiplied ARGB32 in a cairo image surface. Colours given and read as 0xAARRGGBB
// (not premultiplied).
class BitmapData {
public:
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fill = 0x00000000);
    // Takes ownership of an image surface (decoders hand pictures over this way).
    static std::shared_ptr<BitmapData> adopt(cairo_surface_t* surface, bool transparent = true);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }
    // Frees the pixels; a freed picture draws nothing and its operations do nothing.
    void dispose();
    bool disposed() const { return surface_ == nullptr && !remake_; }
    // The pixels, made again first when they were let go (see setRemake).
    cairo_surface_t* surface() const { return pixels(); }
    std::size_t byteSize() const;

    // Pixels that can be made again, such as a decoded file's: while nothing shows or reads the
    // picture, releaseIdle lets them go, and the next use makes them again with remake, which
    // must give the same pixels at the same size (the revision stays). Changing the pixels ends it.
    void setRemake(std::function<std::shared_ptr<BitmapData>()> remake);
    bool remakeable() const { return bool(remake_); }
    // A remakeable picture of a size known ahead (a file's header gives it) whose pixels are
    // made by make at their first use, so a picture nothing shows yet costs no decode.
    static std::shared_ptr<BitmapData> deferred(int width, int height, bool transparent,
                                                std::function<std::shared_ptr<BitmapData>()> make);
    bool holdsPixels() const { return surface_ != nullptr; }
    // Shown on screen this frame: keeps the pixels.
    void markShown() const;
    // Once a frame: lets go of the pixels of the remakeable pictures neither shown nor read in
    // the last idleFrames calls, and says how many.
    static int releaseIdle(int idleFrames);

    std::uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const Rectangle& r, std::uint32_t argb);
    // Replaces the destination pixels with the source rectangle's.
    void copyPixels(const BitmapData& src, const Rectangle& srcRect, Point dest);
    // Draws a display subtree (its own content and children, not its own transform) through m.
    void draw(DisplayObject& source, const Matrix& m = {}, std::optional<Rectangle> clip = std::nullopt);
    void draw(const BitmapData& source, const Matrix& m = {}, bool smoothing = true);

    enum Channel : unsigned { Red = 1, Green = 2, Blue = 4, Alpha = 8 };
    // Fractal Perlin noise. baseX/baseY: the feature size in pixels; stitch makes it tile;
    // fractal sums signed octaves (smooth clouds), otherwise turbulence (absolute values).
    // Unlisted channels keep 0 (alpha 255 when not written); grayScale writes one value to RGB.
    void perlinNoise(double baseX, double baseY, int octaves, int seed, bool stitch, bool fractal,
                     unsigned channels = Red | Green | Blue, bool grayScale = false);

    // Something drew into the surface directly: flush cairo's view of it.
    void markDirty();
    std::uint64_t revision() const { return revision_; }

private:
    BitmapData() = default;
    cairo_surface_t* pixels() const;
    // About to change the pixels: they are this picture's own from now on.
    void ownPixels();
    void forgetRemake() const;
    int width_ = 0;
    int height_ = 0;
    bool transparent_ = true;
    mutable cairo_surface_t* surface_ = nullptr;
    std::uint64_t revision_ = 0;
    mutable std::function<std::shared_ptr<BitmapData>()> remake_;
    mutable std::uint64_t lastUse_ = 0;
};

enum class PixelSnapping { Never, Auto, Always };

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, PixelSnapping snapping = PixelSnapping::Auto,
                    bool smoothing = false);
    std::shared_ptr<BitmapData> bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> d);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s);
    PixelSnapping pixelSnapping() const { return snapping_; }
    void setPixelSnapping(PixelSnapping s);

    Rectangle contentBounds() const override;
    void drawContent(RenderContext& ctx) override;
    std::uint64_t drawRevision() const override;
    bool drawSettled() const override { return !cache_.pending(); }
    void markShown() override {
        if (data_) data_->markShown();
    }

private:
    void drawPicture(cairo_t* cr, double alpha, bool axis);

    std::shared_ptr<BitmapData> data_;
    PixelSnapping snapping_;
    bool smoothing_;
    int width_ = 0, height_ = 0;  // kept after the pixels are freed so layouts hold
    DeviceCache cache_;
};

// A picture stretched by nine-slice scaling: scaling this sprite keeps the corners at their
// size, stretches the edges one way and the centre both ways. grid is the centre slice in the
// picture's pixels. Children, if any, scale as usual.
class NineSlice : public Sprite {
public:
    NineSlice(std::shared_ptr<BitmapData> data, Rectangle grid, bool smoothing = true);
    std::shared_ptr<BitmapData> bitmapData() const { return data_; }
    Rectangle grid() const { return grid_; }

    Rectangle contentBounds() const override;
    bool hitContent(Point local) const override { return contentBounds().contains(local.x, local.y); }
    void drawContent(RenderContext& ctx) override;
    std::uint64_t drawRevision() const override;
    bool drawSettled() const override { return !cache_.pending(); }
    void markShown() override {
        if (data_) data_->markShown();
    }

private:
    void drawSlices(cairo_t* cr, double alpha);

    std::shared_ptr<BitmapData> data_;
    Rectangle grid_;
    bool smoothing_;
    DeviceCache cache_;
};

}  // namespace platform
