/*
 * Asks the player to sign in and, after a yes, does what was waiting: showing the board or
 * submitting the pack score. Both entry points go through ask, which keeps that action in then_
 * until onSignedIn reads it. The box closes on either answer, on a new question and with the flow
 * itself.
 */
#include "classes/managers/scores/SignInFlow.h"

#include "classes/Global.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/managers/scores/GameCentreManager.h"
#include "classes/managers/scores/GameManager.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"

SignInFlow::~SignInFlow() { closeBox(); }

void SignInFlow::leaderboard(platform::DisplayObjectContainer& host) {
    if (GameManager::isSignedIn()) {
        GameManager::show_scoreboard(PackManager::currentPackName());
        return;
    }
    ask(host, "signin_msg", Then::ShowBoard);
}

void SignInFlow::after_solve(platform::DisplayObjectContainer& host) {
    // ask clears this saved flag for both entry points, so a prompt from the leaderboard button
    // also uses up the one after a solve. The button itself does not look at the flag and asks
    // each time.
    if (Global::device != Global::DEVICE_ANDROID || GameManager::isSignedIn() || !Save::show_googlegames()) return;
    ask(host, "signin_score_msg", Then::SubmitScore);
}

void SignInFlow::ask(platform::DisplayObjectContainer& host, const char* messageKey, Then then) {
    closeBox();
    then_ = then;
    Save::show_googlegames(false);
    box_ = platform::make<MessageDisplay>(Lang::text(messageKey), Lang::text("signin_no"), Lang::text("signin_yes"));
    box_->addEventListener(MessageDisplay::BTN1_CLICKED, platform::ListenerKey{this, 1}, [this](platform::Event& e) { onNo(e); });
    box_->addEventListener(MessageDisplay::BTN2_CLICKED, platform::ListenerKey{this, 2}, [this](platform::Event& e) { onYes(e); });
    host.addChild(box_);
}

void SignInFlow::onNo(platform::Event&) { closeBox(); }

void SignInFlow::onYes(platform::Event&) {
    closeBox();
    if (Global::device == Global::DEVICE_IOS) {
        if (auto* centre = dynamic_cast<GameCentreManager*>(GameManager::service()))
            signedIn_ = centre->authSucceeded.add([this] { onSignedIn(); });
    } else {
        signedIn_ = GameManager::signedIn.add([this] { onSignedIn(); });
    }
    // Comes after the connection above, so a success reported during the call still reaches
    // onSignedIn.
    GameManager::signin();
}

void SignInFlow::onSignedIn() {
    signedIn_.disconnect();
    if (then_ == Then::ShowBoard)
        GameManager::show_scoreboard(PackManager::currentPackName());
    else
        GameManager::submit_pack_score();
}

void SignInFlow::closeBox() {
    if (!box_) return;
    // Emptying box_ first makes a nested closeBox return at once, while the local pointer keeps
    // the box alive through its removal.
    auto box = std::move(box_);
    box_.reset();
    box->removeListenersOf(this);
    if (auto* parent = box->parent()) parent->removeChild(box.get());
}
