#pragma once
#include <functional>
#include <memory>

#include "platform/backend/LaunchOptions.h"
#include "platform/core/Stage.h"

namespace platform {

// Makes the game's entry object once the device is set up; it becomes the stage's child 0.
using EntryFactory = std::function<std::shared_ptr<DisplayObject>(Stage&)>;

// Sets up the emulated phone (folders, device facts, bundled fonts, sound, the default uncaught
// error hook), makes the stage and the entry object, and runs the frame loop in a window or
// headless until the app leaves. Returns the process exit code: 0 when the run ended normally,
// 1 when it failed (a check, a window, the entry), kExitBadInput for a bad script.
int runApp(const LaunchOptions& options, EntryFactory makeEntry);

}  // namespace platform
