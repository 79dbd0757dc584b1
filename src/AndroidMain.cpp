/*
 * Runs the start as a chain of listeners: reaching the stage puts up the splash, the first frame
 * event books the controller, and later frame events each do at most one piece of the work ahead.
 * The results gather in ahead_, which createMain moves into the controller. The controller's
 * "complete" then takes the splash away. Two script hooks last as long as the object.
 */
#include "AndroidMain.h"

#include <sstream>

#include "Preloader.h"
#include "classes/Embed.h"
#include "classes/managers/BackgroundManager.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/screens/game/ScreenGame.h"
#include "platform/backend/ScriptRunner.h"
#include "platform/core/Stage.h"
#include "platform/tween/DelayedCall.h"
#include "tesmo/strond/StateManager.h"

using namespace platform;

AndroidMain::AndroidMain() {
    addEventListener(events::ADDED_TO_STAGE, this, &AndroidMain::onAddedToStage);
    ScriptRunner::addCheck("screen", [] { return StateManager::currentStateName(); });
    // Scripts open a level as the game menu does: "do level PACK ROUND LEVEL", all from 0.
    ScriptRunner::addAction("level", &AndroidMain::openLevel);
}

std::string AndroidMain::openLevel(const std::string& args) {
    std::istringstream in(args);
    int pack = -1, round = -1, level = -1;
    std::string extra;
    // The read of a fourth word has to fail, so "0 1 2 x" is refused just like "0 1". A returned
    // text is the reason for refusal; an empty one means the screen was asked for.
    if (!(in >> pack >> round >> level) || (in >> extra)) return "level wants PACK ROUND LEVEL";
    if (!StateManager::registered(ScreenGame::NAME)) return "the screens are not up yet";
    if (pack < 0 || pack >= static_cast<int>(PackManager::packVec.size()) || round < 0 ||
        round >= PackInstance::ROUNDS || level < 0 || level >= RoundInstance::LEVELS)
        return "no such pack, round or level";
    // Written only once all three numbers have passed, so a refused call leaves the current
    // selection as it was.
    PackManager::currentPackNum = pack;
    PackManager::currentRoundNum = round;
    PackManager::currentLevelNum = level;
    StateManager::state<ScreenGame>();
    return "";
}

AndroidMain::~AndroidMain() {
    // The call was booked with a plain pointer to this object, so one still waiting must not
    // outlive it.
    DelayedCall::killDelayedCallsTo(this, &AndroidMain::createMain);
    ScriptRunner::removeCheck("screen");
    ScriptRunner::removeAction("level");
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
    // This frame draws the splash's black; the slow work starts on the next.
    addEventListener(events::ENTER_FRAME, this, &AndroidMain::onSplashFrame);
}

void AndroidMain::onSplashFrame(Event&) {
    Stage* s = stage();
    // Without a stage there is no size to work from. The step does not advance, so a later frame
    // tries it again.
    if (!s) return;
    switch (aheadStep_) {
        case AheadStep::Picture:
            if (splash_) splash_->showPicture();
            aheadStep_ = AheadStep::Sheet;
            break;
        case AheadStep::Sheet:
            ahead_.sheet = Embed::readSheet(s->stageWidth(), s->stageHeight());
            aheadStep_ = AheadStep::Noise;
            break;
        case AheadStep::Noise:
            ahead_.noise = BackgroundManager::makeNoise(s->stageWidth(), s->stageHeight());
            removeEventListener(events::ENTER_FRAME, this, &AndroidMain::onSplashFrame);
            break;
    }
}

void AndroidMain::createMain() {
    // A wait shorter than the work ahead leaves the rest to the set-up itself.
    removeEventListener(events::ENTER_FRAME, this, &AndroidMain::onSplashFrame);
    main_ = make<Main>();
    // The hand-over and the listener come before addChildAt, because reaching the stage starts the
    // controller's set-up. Index 0 puts it beneath the splash, which goes on covering it.
    main_->takeHeadStart(std::move(ahead_));
    main_->addEventListener(events::COMPLETE, this, &AndroidMain::onMainComplete);
    addChildAt(main_, 0);
}

void AndroidMain::onMainComplete(Event&) {
    main_->removeEventListener(events::COMPLETE, this, &AndroidMain::onMainComplete);
    if (splash_) removeChild(splash_);
    splash_.reset();
}
