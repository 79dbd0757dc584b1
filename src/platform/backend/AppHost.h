#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend/FramePacer.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"

namespace platform {

// The running app as a backend drives it: device input in, one frame at a time, pixels out.
// Device notices (keys, focus, closing) reach the app in the input phase of the next frame,
// after the pointer input queued for that frame, never inside the backend's event handling.
class AppHost {
public:
    explicit AppHost(std::shared_ptr<Stage> stage);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    Stage& stage() const { return *stage_; }

    void queuePointer(Stage::PointerKind kind, double x, double y) { stage_->queuePointer(kind, x, y); }
    void queueKey(int keyCode);
    void queueActivate();
    void queueDeactivate();
    // The window is closing: "exiting", then the app leaves.
    void queueExiting();

    // Runs one frame of dtMs and draws it, then lets the pacer wait when one is set.
    BitmapData& frame(double dtMs);
    // Headless runs pace their frames with it while requests are in flight.
    void pace(FramePacer pacer) { pacer_ = std::move(pacer); }
    // The last frame drawn; drawn now when there is none yet.
    BitmapData& picture();
    // The app asked to leave (the Back key's default action, exit(), closing).
    bool finished() const;

private:
    struct Notice {
        enum class Kind { Key, Activate, Deactivate, Exiting } kind;
        int keyCode = 0;
    };
    void deliver(double);

    std::shared_ptr<Stage> stage_;
    std::vector<Notice> notices_;
    Runtime::TickerId ticker_ = 0;
    std::optional<FramePacer> pacer_;
};

}  // namespace platform
