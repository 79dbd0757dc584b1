/*
 * Works out the balance on demand and settles payments against it. A covered payment raises the
 * saved spent count and answers on signal at once. A refused one leaves the count alone and, when
 * there is a stage, holds its answer back until the message box reports its button.
 */
#include "classes/managers/CurrencyManager.h"

#include <algorithm>
#include <memory>

#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "platform/core/Event.h"

namespace {
// Only the address of this constant matters: it names the owner in the listener key, so adding and
// removing must both use closeKey().
const char keyOwner = 0;
platform::ListenerKey closeKey() { return {&keyOwner, platform::nameTag("not_enough_coins")}; }
}  // namespace

std::int32_t CurrencyManager::currency() {
    // Subtracted in 64 bits so that the difference cannot wrap. A total of 100 with 130 spent
    // gives -30, which is clamped to 0.
    std::int64_t balance = std::int64_t{PackManager::totalScore()} - Save::currency_spent();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(balance, 0, INT32_MAX));
}

int CurrencyManager::hint_price(bool pyramid) { return pyramid ? FINAL_HINT_PRICE : HINT_PRICE; }

void CurrencyManager::spend(int value, platform::DisplayObjectContainer* stage) {
    value = std::max(value, 0);
    if (value <= currency()) {
        // value <= total - spent here, so the sum stays within the total.
        Save::currency_spent(Save::currency_spent() + value);
        signal.dispatch(true);
        return;
    }
    if (!stage) {
        signal.dispatch(false);
        return;
    }
    auto box = platform::make<MessageDisplay>(Lang::text("not_enough_coins_msg"), Lang::text("not_enough_coins_no"));
    box->addEventListener(MessageDisplay::BTN1_CLICKED, closeKey(), &CurrencyManager::onNotEnoughClosed);
    stage->addChild(box);
}

// Each box closes itself alone, however many are open.
void CurrencyManager::onNotEnoughClosed(platform::Event& e) {
    auto* box = e.currentTargetAs<MessageDisplay>();
    if (!box) return;
    box->removeEventListener(MessageDisplay::BTN1_CLICKED, closeKey());
    // The box goes before the answer, so a listener that opens another screen or spends again does
    // not find it on the stage.
    if (auto* parent = box->parent()) parent->removeChild(box);
    signal.dispatch(false);
}
