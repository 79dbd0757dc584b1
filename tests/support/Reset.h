#pragma once
// resetRuntime(): the runtime's static state as a fresh start has it: no tweens or delayed
// calls, the clock at zero at 30 frames a second, no uncaught-error hook. For tests of every
// layer; the library's services are reset by support/Services.h, the game's by
// support/game/Services.h.
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"

namespace support {

inline void resetRuntime() {
    platform::Tween::killAll();
    platform::DelayedCall::killAll();
    platform::runtime().resetClock();
    platform::runtime().setFrameRate(30);
    platform::setUncaughtErrorHook(nullptr);
}

}  // namespace support
