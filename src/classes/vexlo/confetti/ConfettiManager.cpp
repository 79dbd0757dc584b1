/*
 * Owns a set of confetti pieces and drives them from one frame listener. create fills the layer
 * and must come before start, which sets every piece going; stop, called directly or on removal
 * from the stage, drops the listener.
 */
#include "classes/vexlo/confetti/ConfettiManager.h"

#include "classes/managers/Save.h"
#include "classes/vexlo/confetti/Confetti.h"

ConfettiManager::ConfettiManager() { setMouseChildren(false); }

ConfettiManager::~ConfettiManager() = default;

void ConfettiManager::create(const platform::Rectangle& rect) {
    if (Save::play_anim()) {
        confetti_vec.reserve(CONFETTI_AMOUNT);
        for (int i = 0; i < CONFETTI_AMOUNT; ++i) {
            auto piece = platform::make<Confetti>();
            piece->confetii_create(rect);
            confetti_vec.push_back(piece);
            addChild(piece);
        }
    }
    addEventListener(platform::events::REMOVED_FROM_STAGE, this, &ConfettiManager::cleaup);
}

void ConfettiManager::start() {
    // stop() sets stopped_ and nothing clears it, so a later start() does nothing; running_ keeps
    // a second start() from resetting pieces that are already falling.
    if (stopped_ || running_) return;
    for (auto& piece : confetti_vec) piece->confetii_start();
    running_ = true;
    addEventListener(platform::events::ENTER_FRAME, this, &ConfettiManager::onEnterFrame);
}

void ConfettiManager::stop() {
    stopped_ = true;
    running_ = false;
    removeEventListener(platform::events::ENTER_FRAME, this, &ConfettiManager::onEnterFrame);
    for (auto& piece : confetti_vec) piece->confetii_stop();
}

void ConfettiManager::update() {
    for (auto& piece : confetti_vec) piece->confetii_update();
}

void ConfettiManager::onEnterFrame(platform::Event&) { update(); }

void ConfettiManager::cleaup(platform::Event&) {
    removeEventListener(platform::events::REMOVED_FROM_STAGE, this, &ConfettiManager::cleaup);
    stop();
}
