#pragma once
#include <memory>
#include <string>

#include "platform/core/Signal.h"

class ShoutlyFaceBook;

// The social-network login: the player's network id and name go to the saved state; also the
// invitation dialog and the profile picture addresses.
class Facebook {
public:
    static constexpr const char* LOGIN_SUCCESS = "login_success";
    static constexpr const char* LOGIN_FAILED = "login_failed";

    // After the social extension has been set up: makes the wrapper when it is supported.
    static void init();
    // The result comes on signal.
    static void login();
    static void inviteFriendsFacebook(const std::string& message, const std::string& title, const std::string& data,
                                      const std::string& friendID);

    // Whether the player may pass the login: the extension reports a session and the saved
    // userID is the network's (a failed own-profile request leaves the temporary "VX" id).
    static bool loggedIn();

    // The picture host's address of a user's picture, large or small; empty for an id that may
    // not go into an address.
    static std::string pictureAddress(const std::string& userID, bool large);
    // The picture host, a build setting.
    static std::string pictureHost();

    static inline platform::Signal<std::string> signal;

    // Drops the wrapper and any login under way (tests, and the end of the app).
    static void reset();

private:
    static void onWrapperEvent();
    static std::shared_ptr<ShoutlyFaceBook>& wrapper();
};
