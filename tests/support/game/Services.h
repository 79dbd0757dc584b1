#pragma once
// resetGameServices(): every static service the game keeps between screens put back as a
// fresh start has it: the runtime and the library's services (support/Services.h), the back
// history, the packs with their reader and progress store, and the coin balance's signal. Call
// it before and after a test that touches them (the test phone does). The saved state and the
// texts are read afresh by Save::init() and Lang::language() once the folders are set.
// Game tests only: it includes the game's headers.
#include "classes/managers/BackManager.h"
#include "classes/managers/CurrencyManager.h"
#include "classes/managers/packs/PackManager.h"
#include "support/Services.h"

namespace support {

inline void resetGameServices() {
    resetLibraryServices();
    BackManager::reset();
    PackManager::setProgressStore({});
    PackManager::setXmlReader({});
    PackManager::packVec.clear();
    CurrencyManager::signal.removeAll();
}

}  // namespace support
