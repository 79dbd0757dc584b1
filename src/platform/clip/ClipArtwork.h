#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rlottie {
class Animation;
}

namespace platform {

// One clip's Lottie artwork and the frames rendered from it. A frame is rendered at the device
// size it is shown at (so a 640 x 360 clip shown 1080 wide stays sharp) and kept in a small
// cache keyed by frame and size: a clip that does not move costs one paint per stage frame.
//
// The artwork is cut into bands of layers (see ClipBands.h): a band that has stopped changing
// keeps its one rendered frame, so a playing clip rasterises only the layers that still move,
// and it can tell which parts of the picture changed between two frames.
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

    // Where clip frame `to` differs from clip frame `from` when drawn through the device matrix
    // m, in the artwork's space (empty: nowhere); null when that cannot be told cheaply.
    std::optional<std::vector<Rectangle>> changedAreas(int from, int to, const Matrix& m);

    // How many frames were rasterised so far, band by band (the cache is doing its job when
    // this stays put).
    std::uint64_t renders() const;
    std::size_t bands() const { return bands_.size(); }
    std::uint64_t bandRenders(std::size_t band) const { return band < bands_.size() ? bands_[band].renders : 0; }
    std::size_t cachedBytes() const;

    static constexpr int kMaxSide = 4096;
    static constexpr std::size_t kCacheEntries = 4;  // per band
    static constexpr std::size_t kCacheBytes = 24u << 20;
    static constexpr int kTile = 32;  // device pixels; what changed is told in these
    static constexpr std::size_t kMaxAreas = 16;

private:
    struct Band {
        std::unique_ptr<rlottie::Animation> animation;
        int stillFrom = 0;
        std::uint64_t renders = 0;
    };
    struct Entry {
        std::size_t band = 0;
        int frame = 0;
        int width = 0, height = 0;
        cairo_surface_t* surface = nullptr;
        std::uint64_t lastUse = 0;
        std::vector<std::uint8_t> tiles;  // which kTile squares hold any pixel
    };
    // The bands laid over each other into one picture, kept and brought up to date square by
    // square, so a frame that moves a little costs a little.
    struct Composed {
        int width = 0, height = 0;
        std::vector<int> frames;  // per band
        cairo_surface_t* surface = nullptr;
    };
    ClipArtwork(std::vector<Band> bands, double width, double height, int clipFrames);
    cairo_surface_t* composed(int lottieFrame, int width, int height);
    // The kTile squares where band pixels differ between the band frames `from` and `to`; null
    // when a frame from then is no longer kept.
    std::optional<std::vector<std::uint8_t>> changedTiles(const std::vector<int>& from, const std::vector<int>& to,
                                                          int width, int height);
    // The frame whose pixels band shows on Lottie frame f.
    int bandFrame(std::size_t band, int f) const;
    bool pixelSize(double sx, double sy, int& w, int& h) const;
    Entry* find(std::size_t band, int frame, int width, int height);
    Entry* entry(std::size_t band, int frame, int width, int height);
    cairo_surface_t* evict(std::size_t band, int width, int height);

    std::vector<Band> bands_;
    double width_, height_;
    int clipFrames_;
    int lottieFrames_;
    std::vector<Entry> cache_;
    Composed composed_;
    std::uint64_t useClock_ = 0;
    // Entries used since this clock are not evicted (one draw needs all its bands at once).
    static constexpr std::uint64_t kNoPin = ~std::uint64_t(0);
    std::uint64_t pinFrom_ = kNoPin;
};

}  // namespace platform
