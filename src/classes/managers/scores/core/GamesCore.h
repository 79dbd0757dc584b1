#pragma once
#include <memory>
#include <string>

#include "platform/core/Signal.h"
#include "platform/core/Stage.h"

// The base of the games-service implementations; its operations do nothing and it reports no
// service: unsupported and never signed in.
class GamesCore {
public:
    GamesCore() = default;
    GamesCore(const GamesCore&) = delete;
    GamesCore& operator=(const GamesCore&) = delete;
    virtual ~GamesCore();

    virtual void create(const std::shared_ptr<platform::Stage>& stage) {}
    virtual void show_scoreboard(const std::string& scoreboard_id) {}
    virtual void submit_score(const std::string& scoreboard_id, int score) {}
    virtual bool isSupported() { return false; }
    virtual bool isSignedIn() { return false; }
    // A success dispatches signedIn; a failure dispatches nothing.
    virtual void signin() {}

    // The implementation's own report of a successful sign-in.
    platform::Signal<> signedIn;
};
