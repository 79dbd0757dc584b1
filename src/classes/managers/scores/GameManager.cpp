#include "classes/managers/scores/GameManager.h"

namespace {
// Names the facade's completion listener on the service's signal.
const char kCompletion = 0;
const platform::Signal<>::Key kCompletionKey{&kCompletion, 1};
}  // namespace

void GameManager::create(const std::shared_ptr<platform::Stage>& stage) {
    _instance = std::make_unique<GamesCore>();
    _instance->create(stage);
}

void GameManager::signin() {
    if (!_instance) return;
    _instance->signedIn.add(kCompletionKey, &GameManager::signInComplete);
    _instance->signin();
}

void GameManager::signInComplete() {
    if (_instance) _instance->signedIn.remove(kCompletionKey);
    signedIn.dispatch();
}

void GameManager::show_scoreboard(const std::string& scoreboard_id) {
    if (_instance) _instance->show_scoreboard(scoreboard_id);
}

void GameManager::submit_score(const std::string& scoreboard_id, int score) {
    if (_instance) _instance->submit_score(scoreboard_id, score);
}

bool GameManager::isSupported() { return _instance && _instance->isSupported(); }

bool GameManager::isSignedIn() { return _instance && _instance->isSignedIn(); }
