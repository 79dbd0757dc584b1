#pragma once
#include "classes/managers/scores/core/GamesCore.h"

// The games service on the iOS build: it signs the player in at start and reports its own
// authentication; signedIn never fires.
class GameCentreManager : public GamesCore {
public:
    ~GameCentreManager() override;

    void create(const std::shared_ptr<platform::Stage>& stage) override;
    void show_scoreboard(const std::string& scoreboard_id) override;
    void submit_score(const std::string& scoreboard_id, int score) override;
    bool isSupported() override;
    bool isSignedIn() override;
    void signin() override;

    // "free_" and the pack id less its first "pack_".
    static std::string boardOf(const std::string& packId);

    // The service's own report of a successful authentication.
    platform::Signal<> authSucceeded;

private:
    platform::ScopedConnection authOk_, authFailed_, reportOk_, reportFailed_;
};
