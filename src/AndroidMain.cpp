#include "AndroidMain.h"

#include "Main.h"
#include "Preloader.h"
#include "platform/backend/ScriptRunner.h"
#include "platform/tween/DelayedCall.h"
#include "tesmo/strond/StateManager.h"

using namespace platform;

AndroidMain::AndroidMain() {
    addEventListener(events::ADDED_TO_STAGE, this, &AndroidMain::onAddedToStage);
    ScriptRunner::addCheck("screen", [] { return StateManager::currentStateName(); });
}

AndroidMain::~AndroidMain() {
    DelayedCall::killDelayedCallsTo(this, &AndroidMain::createMain);
    ScriptRunner::removeCheck("screen");
}

void AndroidMain::onAddedToStage(Event&) {
    removeEventListener(events::ADDED_TO_STAGE, this, &AndroidMain::onAddedToStage);
    // Our stage is never scaled and has its origin top-left: the app does all scaling itself.
    splash_ = make<Preloader>();
    addChild(splash_);
    addEventListener(events::ENTER_FRAME, this, &AndroidMain::onFirstFrame);
}

void AndroidMain::onFirstFrame(Event&) {
    removeEventListener(events::ENTER_FRAME, this, &AndroidMain::onFirstFrame);
    DelayedCall::call(MAIN_DELAY_SECONDS, this, &AndroidMain::createMain);
}

void AndroidMain::createMain() {
    main_ = make<Main>();
    main_->addEventListener(events::COMPLETE, this, &AndroidMain::onMainComplete);
    addChildAt(main_, 0);
}

void AndroidMain::onMainComplete(Event&) {
    main_->removeEventListener(events::COMPLETE, this, &AndroidMain::onMainComplete);
    if (splash_) removeChild(splash_);
    splash_.reset();
}
