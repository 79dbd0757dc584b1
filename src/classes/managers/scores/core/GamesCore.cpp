/*
 * Defines the virtual destructor through which services are deleted as GamesCore.
 */
#include "classes/managers/scores/core/GamesCore.h"

GamesCore::~GamesCore() = default;
