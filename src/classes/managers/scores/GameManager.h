#pragma once
#include <memory>
#include <string>

#include "classes/managers/scores/core/GamesCore.h"
#include "platform/core/Signal.h"
#include "platform/core/Stage.h"

// The leaderboard facade: one board per pack, named by the pack id. No games service stands
// behind it yet: it is unsupported, never signed in, and drops what it is asked to show or
// submit. Every call before create does nothing.
class GameManager {
public:
    static void create(const std::shared_ptr<platform::Stage>& stage);
    // signedIn fires once when the sign-in succeeds and never when it fails.
    static void signin();
    static void show_scoreboard(const std::string& scoreboard_id);
    static void submit_score(const std::string& scoreboard_id, int score);
    static bool isSupported();
    static bool isSignedIn();

    static inline platform::Signal<> signedIn;

private:
    static void signInComplete();
    static inline std::unique_ptr<GamesCore> _instance;
};
