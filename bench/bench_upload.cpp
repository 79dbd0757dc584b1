// The cost of showing one frame: uploading a full 1080 x 1920 stage picture to the streaming
// texture of a software renderer, as the window backend does every frame.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/Bitmap.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// A window-less SDL with a software renderer and the frame texture; empty when there is none.
class Screen {
public:
    Screen() {
        // No display is needed: the dummy driver still gives software renderers a framebuffer.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (!open()) error_ = std::string("no software renderer here: ") + SDL_GetError();
    }
    ~Screen() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    SDL_Texture* texture() const { return texture_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const std::string& error() const { return error_; }

private:
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        videoUp_ = true;
        window_ = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        if (!window_) return false;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return false;
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
        return texture_ != nullptr;
    }

    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::string error_;
};

// A frame as the stage draws it: an opaque cairo surface with its own stride.
struct Frame {
    platform::BitmapData picture{kWidth, kHeight, false, 0xff336699};
    unsigned char* pixels() const { return cairo_image_surface_get_data(picture.surface()); }
    int stride() const { return cairo_image_surface_get_stride(picture.surface()); }
};

void countBytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * 4);
}

void BM_UpdateTexture(benchmark::State& state) {
    Screen screen;
    if (!screen.texture()) return state.SkipWithError(screen.error().c_str());
    Frame frame;
    for (auto _ : state) {
        SDL_UpdateTexture(screen.texture(), nullptr, frame.pixels(), frame.stride());
        benchmark::ClobberMemory();
    }
    countBytes(state);
}
BENCHMARK(BM_UpdateTexture)->Unit(benchmark::kMillisecond);

void BM_LockCopyUnlock(benchmark::State& state) {
    Screen screen;
    if (!screen.texture()) return state.SkipWithError(screen.error().c_str());
    Frame frame;
    for (auto _ : state) {
        void* target = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(screen.texture(), nullptr, &target, &pitch) != 0)
            return state.SkipWithError(SDL_GetError());
        const unsigned char* from = frame.pixels();
        auto* to = static_cast<unsigned char*>(target);
        if (pitch == frame.stride()) {
            std::memcpy(to, from, std::size_t(pitch) * kHeight);
        } else {
            for (int y = 0; y < kHeight; ++y) std::memcpy(to + y * pitch, from + y * frame.stride(), kWidth * 4);
        }
        SDL_UnlockTexture(screen.texture());
        benchmark::ClobberMemory();
    }
    countBytes(state);
}
BENCHMARK(BM_LockCopyUnlock)->Unit(benchmark::kMillisecond);

// The whole of showing a frame: upload, copy to the window, present.
void BM_UploadAndPresent(benchmark::State& state) {
    Screen screen;
    if (!screen.texture()) return state.SkipWithError(screen.error().c_str());
    Frame frame;
    for (auto _ : state) {
        SDL_UpdateTexture(screen.texture(), nullptr, frame.pixels(), frame.stride());
        SDL_RenderCopy(screen.renderer(), screen.texture(), nullptr, nullptr);
        SDL_RenderPresent(screen.renderer());
    }
    countBytes(state);
}
BENCHMARK(BM_UploadAndPresent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
