#pragma once
#include <memory>

#include "platform/core/DisplayObject.h"
#include "platform/core/Signal.h"

class MessageDisplay;

// The sign-in prompts of the leaderboard button and of a solved puzzle. A screen owns one: its
// listeners on the sign-in end with it, so a sign-in that answers after the screen has gone
// reaches nothing.
class SignInFlow {
public:
    SignInFlow() = default;
    SignInFlow(const SignInFlow&) = delete;
    SignInFlow& operator=(const SignInFlow&) = delete;
    ~SignInFlow();

    // The leaderboard button: the current pack's board when signed in; else asks to sign in
    // and shows the board once signed in.
    void leaderboard(platform::DisplayObjectContainer& host);
    // After a solved puzzle's count-up: asks once in the app's life to sign in, then submits the
    // pack's prize fund. Nothing when signed in or on a build without the prompt.
    void after_solve(platform::DisplayObjectContainer& host);

    const std::shared_ptr<MessageDisplay>& box() const { return box_; }

private:
    enum class Then { ShowBoard, SubmitScore };
    void ask(platform::DisplayObjectContainer& host, const char* messageKey, Then then);
    void onNo(platform::Event&);
    void onYes(platform::Event&);
    void closeBox();
    void onSignedIn();

    std::shared_ptr<MessageDisplay> box_;
    Then then_ = Then::ShowBoard;
    platform::ScopedConnection signedIn_;
};
