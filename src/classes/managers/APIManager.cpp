/*
 * Counts the sync requests of this run in one function-local integer.
 */
#include "classes/managers/APIManager.h"

namespace {

int& updates() {
    static int count = 0;
    return count;
}

}  // namespace

void APIManager::updateUser() { ++updates(); }

int APIManager::userUpdates() { return updates(); }
