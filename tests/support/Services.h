#pragma once
// resetLibraryServices(): the runtime (support/Reset.h) and the reusable library's static
// services as a fresh start has them: no clip sound hook, no sounds playing, full volume, no volume settings read,
// no screen stack. For the library's tests and the game's; the game's own services are reset by
// support/game/Services.h.
#include "platform/clip/MovieClip.h"
#include "support/Reset.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/strond/StateManager.h"

namespace support {

inline void resetLibraryServices() {
    resetRuntime();
    platform::MovieClip::setSoundHook(nullptr);
    SoundManager::stopAll();
    SoundManager::updateVolume(1);
    SoundManager::useSettings({}, {});
    StateManager::reset();
}

}  // namespace support
