#pragma once
#include <memory>

#include "platform/core/Signal.h"

namespace platform {
class DisplayObjectContainer;
class Event;
}  // namespace platform

class MessageDisplay;

// The leaderboard buttons' answer when the player is not signed in to the games service: a box
// asking to sign in. Opening it clears the saved show_googlegames (so play does not ask again);
// "no" closes it; "yes" closes it and signs in, and once the sign-in is reported the current
// pack's leaderboard shows. The sign-in outlives the screen that asked: the board opens over
// whatever shows then.
class SignInPrompt {
public:
    // The box, added as the last child of owner.
    static std::shared_ptr<MessageDisplay> open(platform::DisplayObjectContainer& owner);

private:
    static void onNo(platform::Event& e);
    static void onYes(platform::Event& e);
    static void close(platform::Event& e);

    static inline platform::ScopedConnection signedIn_;
};
