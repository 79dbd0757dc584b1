/*
 * Holds device notices until the runtime's input phase, then replays them in queue order on the
 * application object. frame() drives this: the runtime's tickers run first, then the stage is
 * drawn, and the pacer waits last.
 */
#include "platform/backend/AppHost.h"

namespace platform {

AppHost::AppHost(std::shared_ptr<Stage> stage) : stage_(std::move(stage)) {
    // Added after the stage's own input ticker, so this frame's pointer input goes first.
    ticker_ = runtime().addTicker(Runtime::Phase::Input, [this](double dt) { deliver(dt); });
}

// The ticker's callback captures this, so it is removed before the members it uses are destroyed.
AppHost::~AppHost() { runtime().removeTicker(ticker_); }

void AppHost::queueKey(int keyCode) { notices_.push_back({Notice::Kind::Key, keyCode}); }
void AppHost::queueActivate() { notices_.push_back({Notice::Kind::Activate}); }
void AppHost::queueDeactivate() { notices_.push_back({Notice::Kind::Deactivate}); }
void AppHost::queueExiting() { notices_.push_back({Notice::Kind::Exiting}); }

void AppHost::deliver(double) {
    // Taking the list out first means a notice queued by a handler waits for the next frame and
    // cannot invalidate this loop.
    auto due = std::move(notices_);
    notices_.clear();
    auto& app = NativeApplication::instance();
    for (const auto& n : due) {
        switch (n.kind) {
            case Notice::Kind::Key: app.keyDown(n.keyCode); break;
            case Notice::Kind::Activate: app.activate(); break;
            case Notice::Kind::Deactivate: app.deactivate(); break;
            case Notice::Kind::Exiting: app.exiting(); break;
        }
    }
}

BitmapData& AppHost::frame(double dtMs) {
    runtime().runFrame(dtMs);
    BitmapData& drawn = stage_->render();
    if (pacer_) pacer_->afterFrame(runtime().now());
    return drawn;
}

BitmapData& AppHost::picture() {
    if (auto f = stage_->frame()) return *f;
    return stage_->render();
}

bool AppHost::finished() const { return NativeApplication::instance().exitRequested(); }

}  // namespace platform
