/*
 * Forwards sign-in, leaderboards and scores to the shared games service, doing nothing where it is
 * unsupported. Requests are answered later through signals, whose connections are held as members
 * until a reply arrives.
 */
#include "classes/managers/scores/GameCentreManager.h"

#include "platform/services/GamesService.h"

using platform::services::GamesService;

namespace {
GamesService& service() { return GamesService::instance(); }
}  // namespace

GameCentreManager::~GameCentreManager() = default;

std::string GameCentreManager::boardOf(const std::string& packId) {
    std::string id = packId;
    // Drops the first "pack_" wherever it stands, five characters long: "pack_one" becomes
    // "free_one".
    if (auto at = id.find("pack_"); at != std::string::npos) id.erase(at, 5);
    return "free_" + id;
}

void GameCentreManager::create(const std::shared_ptr<platform::Stage>&) {
    if (!service().isSupported()) return;
    service().create();
    signin();
}

bool GameCentreManager::isSupported() { return service().isSupported(); }

bool GameCentreManager::isSignedIn() { return isSupported() && service().isSignedIn(); }

void GameCentreManager::signin() {
    if (!isSupported()) return;
    // Either reply ends both connections. The handlers hold copies of this local, as they can run
    // after signin returns.
    auto stop = [this] {
        authOk_.disconnect();
        authFailed_.disconnect();
    };
    authOk_ = service().signInSuccess.add([this, stop] {
        // Disconnecting before the dispatch means a listener that calls signin again does not lose
        // its new connections.
        stop();
        authSucceeded.dispatch();
    });
    authFailed_ = service().signInFailed.add(stop);
    // Called last, so that the handlers are in place for a reply that comes at once.
    service().signIn();
}

void GameCentreManager::show_scoreboard(const std::string& scoreboard_id) {
    if (!isSupported()) return;
    if (!isSignedIn()) {
        // This call only starts the sign-in; the board is not opened afterwards, so the player has
        // to ask again.
        signin();
        return;
    }
    service().showLeaderboard(boardOf(scoreboard_id));
}

void GameCentreManager::submit_score(const std::string& scoreboard_id, int score) {
    if (!isSupported()) return;
    auto stop = [this] {
        reportOk_.disconnect();
        reportFailed_.disconnect();
    };
    reportOk_ = service().submitSuccess.add(stop);
    reportFailed_ = service().submitFailed.add(stop);
    service().submitScore(boardOf(scoreboard_id), score);
}
