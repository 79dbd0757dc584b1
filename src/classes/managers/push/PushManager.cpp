/*
 * Registers the device for push, but only when push is supported and notifications are available.
 */
#include "classes/managers/push/PushManager.h"

#include "platform/services/Push.h"

void PushManager::init() {
    auto& push = platform::push();
    if (push.isSupported() && push.notificationsAvailable()) push.registerDevice(GAME_PUSH_APP_ID, GAME_PUSH_SENDER_ID, true);
}
