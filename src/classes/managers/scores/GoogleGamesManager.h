#pragma once
#include "classes/managers/scores/core/GamesCore.h"

// The games service on Android: the player signs in only when asked; scores of a signed-out
// player are dropped.
class GoogleGamesManager : public GamesCore {
public:
    ~GoogleGamesManager() override;

    void create(const std::shared_ptr<platform::Stage>& stage) override;
    void show_scoreboard(const std::string& scoreboard_id) override;
    void submit_score(const std::string& scoreboard_id, int score) override;
    bool isSupported() override;
    bool isSignedIn() override;
    void signin() override;

    // The pack's board at the service: its android value in the pack list ("" for none).
    static std::string boardOf(const std::string& packId);

private:
    platform::ScopedConnection signInOk_, signInFailed_, submitOk_, submitFailed_;
};
