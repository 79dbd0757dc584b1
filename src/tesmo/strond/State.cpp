/*
 * Turns the two stage events into one createScreen and at most one onDispose for each instance:
 * created_ and disposed_ latch the steps, so a state taken off and added again is not rebuilt.
 */
#include "tesmo/strond/State.h"

State::State() {
    addEventListener(platform::events::ADDED_TO_STAGE, this, &State::onAddedToStage);
    addEventListener(platform::events::REMOVED_FROM_STAGE, this, &State::onRemovedFromStage);
}

State::~State() = default;

void State::onAddedToStage(platform::Event&) {
    removeEventListener(platform::events::ADDED_TO_STAGE, this, &State::onAddedToStage);
    if (created_) return;
    created_ = true;
    createScreen();
}

void State::onRemovedFromStage(platform::Event&) {
    if (!created_ || disposed_) return;
    disposed_ = true;
    removeEventListener(platform::events::REMOVED_FROM_STAGE, this, &State::onRemovedFromStage);
    onDispose();
}
