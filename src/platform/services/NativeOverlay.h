#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/DisplayObject.h"

namespace platform {
class TextField;
}

namespace platform::services {

// The layer where the phone's own views draw over the app (an advert, a leaderboard): views
// shown here stay above every stage child, whatever the app adds later, and the topmost one
// that takes the Back key gets it before the app does.
class NativeOverlay {
public:
    // Puts view on top of the current stage. onBack, when given, runs for the Back key while
    // view is the topmost view that takes it.
    static void show(const std::shared_ptr<DisplayObject>& view, std::function<void()> onBack = {});
    static void hide(const DisplayObject* view);
    static bool showing(const DisplayObject* view);
    // Takes every view off (tests).
    static void reset();
};

// A one-line centred label of a native view, width wide, taking no touches.
std::shared_ptr<TextField> overlayLabel(std::string_view text, double size, unsigned color, double width);

// Runs fn in the completions phase after frames frames (at least one), as a native service
// answers: never inside the call.
void afterFrames(int frames, std::function<void()> fn);

}  // namespace platform::services
