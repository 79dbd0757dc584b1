#pragma once
// resetGameServices(): every static service the game keeps between screens put back as a
// fresh start has it: the runtime (support/Reset.h), the sounds, the screen stack and the back
// history, the packs with their reader and progress store, and the coin balance's signal. ScopedServices
// does it on construction and again on destruction, so no test leaks state into the next.
// Game tests only: it includes the game's headers.
#include "classes/managers/BackManager.h"
#include "classes/managers/CurrencyManager.h"
#include "classes/managers/packs/PackManager.h"
#include "support/Reset.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/strond/StateManager.h"

namespace support {

inline void resetGameServices() {
    resetRuntime();
    SoundManager::stopAll();
    StateManager::reset();
    BackManager::reset();
    PackManager::setProgressStore({});
    PackManager::setXmlReader({});
    PackManager::packVec.clear();
    CurrencyManager::signal.removeAll();
}

struct ScopedServices {
    ScopedServices() { resetGameServices(); }
    ~ScopedServices() { resetGameServices(); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;
};

}  // namespace support
