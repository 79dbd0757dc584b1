#pragma once
#include <string>

#include "platform/core/Signal.h"

// The social-network login. No social extension is on this device yet: init does nothing, a
// login fails at once and no invitation dialog opens.
class Facebook {
public:
    static constexpr const char* LOGIN_SUCCESS = "login_success";
    static constexpr const char* LOGIN_FAILED = "login_failed";

    static void init();
    // The result comes on signal.
    static void login();
    static void inviteFriendsFacebook(const std::string& message, const std::string& title, const std::string& data,
                                      const std::string& friendID);

    static inline platform::Signal<std::string> signal;
};
