#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rlottie {
class Animation;
}

namespace platform {

// One clip's Lottie artwork and the frames rendered from it. A frame is rendered at the device
// size it is shown at (so a 640 x 360 clip shown 1080 wide stays sharp) and kept in a small
// cache keyed by frame and size: a clip that does not move costs one paint per stage frame.
class ClipArtwork {
public:
    // clipFrames: the clip's timeline length, mapped onto the Lottie's frames. Null when rlottie
    // does not take the artwork; error says why.
    static std::unique_ptr<ClipArtwork> load(const std::string& lottieJson, const std::string& resourcePath,
                                             double width, double height, int clipFrames, std::string& error);
    ~ClipArtwork();
    ClipArtwork(const ClipArtwork&) = delete;
    ClipArtwork& operator=(const ClipArtwork&) = delete;

    // The Lottie frame that clip frame (1-based) shows.
    int lottieFrame(int clipFrame) const;
    int lottieFrames() const { return lottieFrames_; }

    // Paints clip frame (1-based) over (0, 0)-(width, height) of cr's user space, rendered at
    // the scale of cr's matrix.
    void draw(cairo_t* cr, int clipFrame, double alpha);

    // How many frames were rasterised so far (the cache is doing its job when this stays put).
    std::uint64_t renders() const { return renders_; }
    std::size_t cachedBytes() const;

    static constexpr int kMaxSide = 4096;
    static constexpr std::size_t kCacheEntries = 4;
    static constexpr std::size_t kCacheBytes = 24u << 20;

private:
    ClipArtwork(std::unique_ptr<rlottie::Animation> animation, double width, double height, int clipFrames);
    struct Entry {
        int frame = 0;
        int width = 0, height = 0;
        cairo_surface_t* surface = nullptr;
        std::uint64_t lastUse = 0;
    };
    cairo_surface_t* frameSurface(int lottieFrame, int width, int height);
    cairo_surface_t* evict(int width, int height);

    std::unique_ptr<rlottie::Animation> animation_;
    double width_, height_;
    int clipFrames_;
    int lottieFrames_;
    std::vector<Entry> cache_;
    std::uint64_t useClock_ = 0;
    std::uint64_t renders_ = 0;
};

}  // namespace platform
