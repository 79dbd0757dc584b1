#include "classes/managers/push/PushManager.h"

void PushManager::init() {}
