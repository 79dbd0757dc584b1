#pragma once
#include <iosfwd>

#include "platform/backend/LaunchOptions.h"

namespace platform {

class AppHost;
class ScriptRunner;

// A desktop window showing the stage at the frame rate, mouse as touch, until the app leaves
// or the window closes. Returns the exit code.
int runWindowed(AppHost& host, const LaunchOptions& options, std::ostream& err);

// No window: frames back to back, each exactly one frame of virtual time, but while a network
// request is in flight no faster than the wall clock (FramePacer). Runs the script when there is
// one, else options.frames frames; ends early when the app leaves.
int runHeadless(AppHost& host, const LaunchOptions& options, const ScriptRunner* script, std::ostream& err);

}  // namespace platform
