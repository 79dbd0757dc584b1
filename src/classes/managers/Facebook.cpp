#include "classes/managers/Facebook.h"

void Facebook::init() {}

void Facebook::login() { signal.dispatch(LOGIN_FAILED); }

void Facebook::inviteFriendsFacebook(const std::string&, const std::string&, const std::string&, const std::string&) {}
