/*
 * Forwards sign-in, score and leaderboard calls to one service object, which create picks from
 * Global::device. A successful sign-in travels from the service's own signal through
 * signInComplete to the facade's signal, so a listener there need not know which service runs.
 * While no service object exists, the calls do nothing and the two queries answer false.
 */
#include "classes/managers/scores/GameManager.h"

#include "classes/Global.h"
#include "classes/managers/packs/PackInstance.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/managers/scores/AmazonGamesManager.h"
#include "classes/managers/scores/GameCentreManager.h"
#include "classes/managers/scores/GoogleGamesManager.h"

namespace {
// Names the facade's completion listener on the service's signal.
const char kCompletion = 0;
const platform::Signal<>::Key kCompletionKey{&kCompletion, 1};
}  // namespace

void GameManager::create(const std::shared_ptr<platform::Stage>& stage) {
    if (Global::device == Global::DEVICE_IOS)
        _instance = std::make_unique<GameCentreManager>();
    else if (Global::device == Global::DEVICE_KINDLE)
        _instance = std::make_unique<AmazonGamesManager>();
    else
        _instance = std::make_unique<GoogleGamesManager>();
    _instance->create(stage);
}

void GameManager::signin() {
    if (!_instance) return;
    // Added before the service is asked, so a success reported inside signin is still heard.
    _instance->signedIn.add(kCompletionKey, &GameManager::signInComplete);
    _instance->signin();
}

void GameManager::signInComplete() {
    // Removed before the dispatch, so a listener that calls signin again does not lose its new
    // registration here.
    if (_instance) _instance->signedIn.remove(kCompletionKey);
    signedIn.dispatch();
}

void GameManager::show_scoreboard(const std::string& scoreboard_id) {
    if (_instance) _instance->show_scoreboard(scoreboard_id);
}

void GameManager::submit_score(const std::string& scoreboard_id, int score) {
    if (_instance) _instance->submit_score(scoreboard_id, score);
}

void GameManager::submit_pack_score() {
    auto num = PackManager::currentPackNum;
    // With 3 packs, numbers 0 to 2 pass; -1 and 3 submit nothing.
    if (num < 0 || static_cast<std::size_t>(num) >= PackManager::packVec.size()) return;
    submit_score(PackManager::currentPackName(), PackManager::packVec[static_cast<std::size_t>(num)].packScore());
}

bool GameManager::isSupported() { return _instance && _instance->isSupported(); }

bool GameManager::isSignedIn() { return _instance && _instance->isSignedIn(); }
