/*
 * Carries leaderboard calls to the shared GamesService, turning a pack id into its board id on the
 * way. A sign-in and a submit each listen to a success and a failure signal, and the first answer
 * drops both connections. Only a successful sign-in is passed on, through signedIn.
 */
#include "classes/managers/scores/GoogleGamesManager.h"

#include "classes/managers/packs/PackManager.h"
#include "platform/services/GamesService.h"

using platform::services::GamesService;

namespace {
GamesService& service() { return GamesService::instance(); }
}  // namespace

GoogleGamesManager::~GoogleGamesManager() = default;

std::string GoogleGamesManager::boardOf(const std::string& packId) { return PackManager::androidByID(packId); }

void GoogleGamesManager::create(const std::shared_ptr<platform::Stage>&) {
    if (isSupported()) service().create();
}

bool GoogleGamesManager::isSupported() { return service().isSupported(); }

// Includes the support test, so submit_score needs no second check.
bool GoogleGamesManager::isSignedIn() { return isSupported() && service().isSignedIn(); }

void GoogleGamesManager::signin() {
    if (!isSupported() || isSignedIn()) return;
    signInOk_ = service().signInSuccess.add([this] {
        signInOk_.disconnect();
        signInFailed_.disconnect();
        signedIn.dispatch();
    });
    signInFailed_ = service().signInFailed.add([this] {
        signInOk_.disconnect();
        signInFailed_.disconnect();
    });
    // Called last, so an answer given inside the call finds both listeners in place.
    service().signIn();
}

void GoogleGamesManager::show_scoreboard(const std::string& scoreboard_id) {
    // Needs only support, not a signed-in player, unlike submit_score.
    if (isSupported()) service().showLeaderboard(boardOf(scoreboard_id));
}

void GoogleGamesManager::submit_score(const std::string& scoreboard_id, int score) {
    if (!isSignedIn()) return;
    auto stop = [this] {
        submitOk_.disconnect();
        submitFailed_.disconnect();
    };
    submitOk_ = service().submitSuccess.add(stop);
    submitFailed_ = service().submitFailed.add(stop);
    service().submitScore(boardOf(scoreboard_id), score);
}
