#pragma once

// Push registration at start: the device registers with the push service when the extension is
// there and notifications are available. Nothing else: no token is read, nothing is handled.
class PushManager {
public:
    static void init();
};
