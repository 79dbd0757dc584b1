#pragma once
#include <memory>
#include <string>

#include "classes/managers/scores/core/GamesCore.h"
#include "platform/core/Signal.h"
#include "platform/core/Stage.h"

// The leaderboard facade: one board per pack, named by the pack id, at the games service the
// device kind has (none on Kindle). Every call before create does nothing.
class GameManager {
public:
    static void create(const std::shared_ptr<platform::Stage>& stage);
    // signedIn fires once when the sign-in succeeds and never when it fails. Listen through a
    // connection the listening screen owns, so it ends with the screen.
    static void signin();
    static void show_scoreboard(const std::string& scoreboard_id);
    static void submit_score(const std::string& scoreboard_id, int score);
    // The current pack's prize fund to its board (a solve, a won pyramid layer, a pack's end).
    static void submit_pack_score();
    static bool isSupported();
    static bool isSignedIn();

    static inline platform::Signal<> signedIn;

    static GamesCore* service() { return _instance.get(); }
    // Drops the service (tests).
    static void reset() { _instance.reset(); }

private:
    static void signInComplete();
    static inline std::unique_ptr<GamesCore> _instance;
};
