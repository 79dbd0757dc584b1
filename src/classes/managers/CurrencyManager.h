#pragma once
#include <cstdint>

#include "platform/core/Signal.h"

namespace platform {
class DisplayObjectContainer;
class Event;
}  // namespace platform

// The coin balance and the prices. The balance is never stored: it is every pack's prize fund
// less the coins spent, worked out at each reading; only the coins spent are saved.
class CurrencyManager {
public:
    static constexpr int HINT_PRICE = 25;
    static constexpr int FINAL_HINT_PRICE = 250;
    static constexpr int REVEAL_PRICE = 100;

    // The answer of each spend, to every listener: true paid, false refused. A listener that
    // belongs to a screen or widget is held in a ScopedConnection member (or added with its
    // owner as key and removed in its cleanup), so it ends with its owner.
    static inline platform::Signal<bool> signal;

    // PackManager::totalScore() less Save::currency_spent(); 0 when that is below 0.
    static std::int32_t currency();
    // 250 in the final round and in a match, else 25.
    static int hint_price(bool pyramid);
    static int reveal_price() { return REVEAL_PRICE; }

    // A value the balance covers (an equal balance is enough) is added to the coins spent, and
    // signal answers true before spend returns. A larger one spends nothing: the not-enough-coins
    // box goes on the given stage, above everything, and signal answers false once its button
    // has taken the box away. A value below 0 counts as 0. Without a stage there is nowhere to
    // show the box, and the refusal comes at once.
    static void spend(int value, platform::DisplayObjectContainer* stage);

private:
    static void onNotEnoughClosed(platform::Event& e);
};
