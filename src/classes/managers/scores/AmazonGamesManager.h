#pragma once
#include "classes/managers/scores/core/GamesCore.h"

// The Kindle build has no games service: nothing is shown, submitted or signed in.
class AmazonGamesManager : public GamesCore {
public:
    ~AmazonGamesManager() override;

    void create(const std::shared_ptr<platform::Stage>& stage) override {}
    void show_scoreboard(const std::string& scoreboard_id) override {}
    void submit_score(const std::string& scoreboard_id, int score) override {}
    bool isSupported() override { return false; }
};
