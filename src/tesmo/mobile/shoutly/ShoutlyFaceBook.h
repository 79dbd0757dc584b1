#pragma once
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Signal.h"
#include "platform/services/Social.h"

// The small wrapper of the social extension's login: turns its login events into "login" and
// "logout", and answers an already open session with "ALREADY_LOGGED_IN" before loginFacebook
// returns. Make it with platform::make.
class ShoutlyFaceBook : public platform::EventDispatcher {
public:
    static constexpr const char* LOGIN = "login";
    static constexpr const char* LOGOUT = "logout";
    static constexpr const char* ALREADY_LOGGED_IN = "ALREADY_LOGGED_IN";
    static constexpr const char* READ_PERMISSIONS = "user_likes,user_photos";

    ~ShoutlyFaceBook() override;

    void init(const std::string& facebookID, const std::string& facebookSuffix);
    void loginFacebook();
    bool checkLoggedInFacebook() const;

private:
    void onExtensionEvent(const platform::SocialEvent& event);
    platform::ScopedConnection events_;
};
