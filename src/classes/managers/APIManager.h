#pragma once

// The user-sync hook: the pack model calls updateUser after every save of the progress. This
// build keeps the player's progress on the device only, so it sends nothing.
class APIManager {
public:
    static void updateUser();
    // How many syncs were asked for during this run.
    static int userUpdates();
};
