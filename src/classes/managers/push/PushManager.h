#pragma once

// Push registration at start. No push extension is on this device yet, so nothing registers.
class PushManager {
public:
    static void init();
};
