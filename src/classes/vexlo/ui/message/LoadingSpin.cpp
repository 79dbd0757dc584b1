/*
 * Turns a sprite by a fixed step per frame, using listeners that hand over to one another: being
 * added to the stage starts the frame listener, and leaving it ends that listener. The added
 * listener removes itself on its first call and is not registered again, which limits the spinner
 * to one run.
 */
#include "classes/vexlo/ui/message/LoadingSpin.h"

#include "classes/Embed.h"
#include "platform/core/Event.h"

LoadingSpin::LoadingSpin() {
    addChild(Embed::getAssetAsSprite("loading_spinner", Embed::CENTER));
    addEventListener(platform::events::ADDED_TO_STAGE, this, &LoadingSpin::onAddedToStage);
}

void LoadingSpin::onAddedToStage(platform::Event&) {
    removeEventListener(platform::events::ADDED_TO_STAGE, this, &LoadingSpin::onAddedToStage);
    addEventListener(platform::events::ENTER_FRAME, this, &LoadingSpin::onEnterFrame);
    addEventListener(platform::events::REMOVED_FROM_STAGE, this, &LoadingSpin::onRemovedFromStage);
}

// The step is per frame, not per second: 360 / 5 makes a full turn take 72 frames, whatever the
// frame rate.
void LoadingSpin::onEnterFrame(platform::Event&) { setRotation(rotation() + DEGREES_PER_FRAME); }

void LoadingSpin::onRemovedFromStage(platform::Event&) {
    removeEventListener(platform::events::ENTER_FRAME, this, &LoadingSpin::onEnterFrame);
    removeEventListener(platform::events::REMOVED_FROM_STAGE, this, &LoadingSpin::onRemovedFromStage);
}
