#pragma once
#include <iosfwd>

#include "platform/core/Error.h"

namespace platform {

// Until the game sets its own hook: each distinct uncaught error is written to out once, and
// the loop goes on (a handler that throws every frame must not flood the console).
UncaughtErrorHook consoleErrorHook(std::ostream& out);

}  // namespace platform
