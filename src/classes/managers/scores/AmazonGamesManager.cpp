/*
 * Defines only the destructor; the other overrides are inline stubs.
 */
#include "classes/managers/scores/AmazonGamesManager.h"

AmazonGamesManager::~AmazonGamesManager() = default;
