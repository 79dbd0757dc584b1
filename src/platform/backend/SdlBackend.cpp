#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/backend/AppHost.h"
#include "platform/backend/Backends.h"
#include "platform/backend/GraphicsDevice.h"
#include "platform/backend/WindowFit.h"
#include "platform/sound/Sound.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

// A long stall (a debugger, a dragged window) must not jump timers and tweens to their end.
constexpr double kMaxFrameMs = 100;
// Room for the window's title bar inside the desktop's usable area.
constexpr int kTitleBarAllowance = 48;

struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};
template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// SDL's video subsystem for the life of the window.
class VideoSubsystem {
public:
    VideoSubsystem() {
        // SDL keeps the screen awake by default; here that is the app's choice (keepAwake).
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // A tap on an unfocused window is still a tap, as on a phone.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~VideoSubsystem() {
        if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// The phone's screen on the desktop: window, renderer and the frame texture.
class PhoneWindow {
public:
    bool open(const char* title, int stageWidth, int stageHeight, std::string& error) {
        SDL_Rect area{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &area) != 0) area = {0, 0, 0, 0};
        WindowFit fit = fitWindow(stageWidth, stageHeight, area.w, std::max(0, area.h - kTitleBarAllowance));
        auto create = [&] {
            window_.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, fit.width,
                                           fit.height, SDL_WINDOW_SHOWN));
            return window_ != nullptr;
        };
        if (!create()) return fail(error);
        if (mayHaveGpu()) {
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
            // GL rasterised on the CPU costs far more than SDL's own copy to the window. A new
            // window drops the GL context and driver the renderer made it take.
            if (renderer_ && softwareGl()) {
                renderer_.reset();
                if (!create()) return fail(error);
            }
        }
        stageWidth_ = stageWidth;
        stageHeight_ = stageHeight;
        arrow_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
        hand_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
        if (!renderer_) {
            // On X11 the window's own shared-memory picture; otherwise SDL would carry the
            // software renderer's frame through a GL texture, loading GL after all.
            const char* driver = SDL_GetCurrentVideoDriver();
            bool x11 = driver && std::string_view(driver) == "x11";
            if (x11) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            // Unscaled, the frame goes straight into that picture: no texture holding a third copy.
            if (x11 && fit.width == stageWidth && fit.height == stageHeight && SDL_GetWindowSurface(window_.get())) {
                direct_ = true;
                return true;
            }
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
        if (!renderer_) return fail(error);
        // A window scaled down to fit the desktop filters rather than drops pixels.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         stageWidth, stageHeight));
        if (!texture_) return fail(error);
        // The frame is opaque; its alpha byte is not meaningful.
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
        return true;
    }

    // Uploads the regions the stage drew and presents; a frame that changed nothing is not
    // presented again unless the window needs its pixels (exposed, restored, device reset).
    void show(BitmapData& frame, bool changed, const std::vector<Rectangle>& regions) {
        cairo_surface_t* s = frame.surface();
        if (!s || (!changed && !exposed_ && !reupload_)) return;
        unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        if (direct_) return showDirect(data, stride, changed, regions);
        if (reupload_) {
            SDL_UpdateTexture(texture_.get(), nullptr, data, stride);
        } else if (changed) {
            for (auto& r : regions) {
                SDL_Rect box{int(r.x), int(r.y), int(r.width), int(r.height)};
                SDL_UpdateTexture(texture_.get(), &box, data + box.y * stride + box.x * 4, stride);
            }
        }
        reupload_ = false;
        exposed_ = false;
        SDL_RenderClear(renderer_.get());
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
        SDL_RenderPresent(renderer_.get());
    }
    void exposed() { exposed_ = true; }
    // The renderer lost its textures: the next show uploads the whole frame.
    void reset() { reupload_ = true; }

    void setHandCursor(bool hand) {
        if (hand == handShown_) return;
        handShown_ = hand;
        SDL_Cursor* c = hand ? hand_.get() : arrow_.get();
        if (c) SDL_SetCursor(c);
    }

    Point toStage(int x, int y) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_.get(), &w, &h);
        return windowToStage(x, y, w, h, stageWidth_, stageHeight_);
    }

private:
    void showDirect(unsigned char* data, int stride, bool changed, const std::vector<Rectangle>& regions) {
        // Asked for every time: SDL makes it anew when the window changes.
        SDL_Surface* target = SDL_GetWindowSurface(window_.get());
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(data, stageWidth_, stageHeight_, 32, stride,
                                                                 SDL_PIXELFORMAT_ARGB8888);
        if (target && source) {
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            if (reupload_ || exposed_ || !changed) {
                SDL_BlitSurface(source, nullptr, target, nullptr);
                SDL_UpdateWindowSurface(window_.get());
            } else {
                std::vector<SDL_Rect> boxes;
                for (auto& r : regions) {
                    SDL_Rect box{int(r.x), int(r.y), int(r.width), int(r.height)};
                    SDL_Rect at = box;
                    SDL_BlitSurface(source, &box, target, &at);
                    boxes.push_back(box);
                }
                SDL_UpdateWindowSurfaceRects(window_.get(), boxes.data(), int(boxes.size()));
            }
        }
        SDL_FreeSurface(source);
        reupload_ = false;
        exposed_ = false;
    }

    bool softwareGl() const {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_.get(), &info) != 0 || !info.name) return false;
        if (std::string_view(info.name).rfind("opengl", 0) != 0) return false;
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (!getString) return false;
        const unsigned char* name = getString(0x1F01);  // GL_RENDERER
        if (!name) return false;
        std::string_view n(reinterpret_cast<const char*>(name));
        for (auto soft : {"llvmpipe", "softpipe", "Software", "SwiftShader"})
            if (n.find(soft) != std::string_view::npos) return true;
        return false;
    }

    bool fail(std::string& error) {
        error = SDL_GetError();
        return false;
    }

    SdlPtr<SDL_Window> window_;
    SdlPtr<SDL_Renderer> renderer_;
    SdlPtr<SDL_Texture> texture_;
    SdlPtr<SDL_Cursor> arrow_, hand_;
    int stageWidth_ = 0, stageHeight_ = 0;
    bool handShown_ = false;
    bool direct_ = false;  // the frame is copied into the window's own picture, without a renderer
    bool exposed_ = true;
    bool reupload_ = true;
};

// Desktop events as the phone's: the left button is a finger, some keys are the Back key,
// focus and minimising are the app going to the background and back.
class EventPump {
public:
    EventPump(AppHost& host, PhoneWindow& window) : host_(host), window_(window) {}

    // Returns false once the window has been asked to close.
    bool pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        return !closing_;
    }

private:
    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: close(); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !pressed_) {
                    pressed_ = true;
                    // Keeps the release coming when it happens outside the window.
                    SDL_CaptureMouse(SDL_TRUE);
                    last_ = window_.toStage(e.button.x, e.button.y);
                    host_.queuePointer(Stage::PointerKind::Down, last_.x, last_.y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && pressed_) {
                    last_ = window_.toStage(e.button.x, e.button.y);
                    release();
                }
                break;
            case SDL_MOUSEMOTION:
                last_ = window_.toStage(e.motion.x, e.motion.y);
                host_.queuePointer(Stage::PointerKind::Move, last_.x, last_.y);
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_BACKSPACE:
                    case SDLK_AC_BACK: host_.queueKey(keys::BACK); break;
                    case SDLK_CARET: host_.queueKey(keys::BACK_ALT); break;
                    default: break;
                }
                break;
            case SDL_WINDOWEVENT: handleWindow(e.window); break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: window_.reset(); break;
            default: break;
        }
    }

    void handleWindow(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_SHOWN: window_.exposed(); break;
            default: break;
        }
        switch (w.event) {
            case SDL_WINDOWEVENT_LEAVE:
                // Without capture (some desktops refuse it) the release would be lost.
                if (pressed_) release();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (pressed_) release();
                host_.queueDeactivate();
                break;
            case SDL_WINDOWEVENT_MINIMIZED: host_.queueDeactivate(); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                window_.exposed();
                host_.queueActivate();
                break;
            case SDL_WINDOWEVENT_CLOSE: close(); break;
            default: break;
        }
    }

    void release() {
        pressed_ = false;
        SDL_CaptureMouse(SDL_FALSE);
        host_.queuePointer(Stage::PointerKind::Up, last_.x, last_.y);
    }

    void close() {
        if (closing_) return;
        closing_ = true;
        if (pressed_) release();
        host_.queueExiting();
    }

    AppHost& host_;
    PhoneWindow& window_;
    Point last_;
    bool pressed_ = false;
    bool closing_ = false;
};

void applyKeepAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace

int runWindowed(AppHost& host, const LaunchOptions& options, std::ostream& err) {
    // SDL sets its subsystems up one at a time: the audio device opening on a worker first.
    Sound::settle();
    VideoSubsystem video;
    if (!video.ok()) {
        err << "cannot open a window: " << SDL_GetError() << " (--headless runs without one)\n";
        return 1;
    }
    PhoneWindow window;
    std::string error;
    if (!window.open(options.appId.c_str(), host.stage().stageWidth(), host.stage().stageHeight(), error)) {
        err << "cannot open a window: " << error << "\n";
        return 1;
    }
    auto& app = NativeApplication::instance();
    applyKeepAwake(app.keepAwake());
    app.onKeepAwakeChanged = applyKeepAwake;

    EventPump events(host, window);
    const Millis frameLength(1000.0 / options.fps);
    auto last = Clock::now() - std::chrono::duration_cast<Clock::duration>(frameLength);
    auto next = Clock::now();
    bool open = true;
    while (open && !host.finished()) {
        // Once closing, one more frame delivers "exiting"; then the app has left.
        open = events.pump();
        auto now = Clock::now();
        double dt = std::clamp(Millis(now - last).count(), 0.0, kMaxFrameMs);
        last = now;
        BitmapData& frame = host.frame(dt);
        window.show(frame, host.stage().frameChanged(), host.stage().changedRegions());
        window.setHandCursor(host.stage().wantsHandCursor());
        next += std::chrono::duration_cast<Clock::duration>(frameLength);
        // Behind (a slow frame): start afresh instead of rushing frames to catch up.
        if (next < Clock::now()) next = Clock::now();
        if (open && !host.finished()) std::this_thread::sleep_until(next);
    }
    app.onKeepAwakeChanged = nullptr;
    SDL_EnableScreenSaver();
    return 0;
}

}  // namespace platform
