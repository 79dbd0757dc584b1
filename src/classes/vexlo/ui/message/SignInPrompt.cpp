/*
 * Opens the sign-in question and acts on the answer with static handlers, so no prompt object has
 * to live as long as the box. Either answer goes through close, which finds the box from the
 * event.
 */
#include "classes/vexlo/ui/message/SignInPrompt.h"

#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/managers/scores/GameManager.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "platform/core/DisplayObject.h"

namespace {
// The prompt's own listener keys: the handlers are static, so the box is the only owner.
const char kOwner = 0;
// The address of kOwner marks these keys as the prompt's and the number tells them apart, so close
// can remove each listener without an object.
constexpr platform::ListenerKey kNo{&kOwner, 1};
constexpr platform::ListenerKey kYes{&kOwner, 2};
}  // namespace

std::shared_ptr<MessageDisplay> SignInPrompt::open(platform::DisplayObjectContainer& owner) {
    auto box = platform::make<MessageDisplay>(Lang::text("signin_msg"), Lang::text("signin_no"), Lang::text("signin_yes"));
    box->addEventListener(MessageDisplay::BTN1_CLICKED, kNo, &SignInPrompt::onNo);
    box->addEventListener(MessageDisplay::BTN2_CLICKED, kYes, &SignInPrompt::onYes);
    owner.addChild(box);
    Save::show_googlegames(false);
    return box;
}

void SignInPrompt::close(platform::Event& e) {
    auto* box = e.currentTargetAs<MessageDisplay>();
    if (!box) return;
    box->removeEventListener(MessageDisplay::BTN1_CLICKED, kNo);
    box->removeEventListener(MessageDisplay::BTN2_CLICKED, kYes);
    // The last use of the box, since its parent may hold the last reference.
    if (auto* parent = box->parent()) parent->removeChild(box);
}

void SignInPrompt::onNo(platform::Event& e) { close(e); }

void SignInPrompt::onYes(platform::Event& e) {
    close(e);
    // Connected before signin() so that a result reported at once is still heard. The pack name is
    // read when the signal fires, not when "yes" is pressed.
    signedIn_ = GameManager::signedIn.addOnce([] { GameManager::show_scoreboard(PackManager::currentPackName()); });
    GameManager::signin();
}
