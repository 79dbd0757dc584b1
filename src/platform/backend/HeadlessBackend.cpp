/*
 * Installs the wall-clock pacer, then hands the run to the script, or without one runs the given
 * number of frames until the app leaves.
 */
#include "platform/backend/AppHost.h"
#include "platform/backend/Backends.h"
#include "platform/backend/ScriptRunner.h"

namespace platform {

int runHeadless(AppHost& host, const LaunchOptions& options, const ScriptRunner* script, std::ostream& err) {
    const double dtMs = 1000.0 / options.fps;
    host.pace(FramePacer::wallClock());
    if (script) return script->run(host, dtMs, err);
    for (int i = 0; i < options.frames.value_or(0) && !host.finished(); ++i) host.frame(dtMs);
    return 0;
}

}  // namespace platform
