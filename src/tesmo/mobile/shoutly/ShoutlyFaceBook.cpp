#include "tesmo/mobile/shoutly/ShoutlyFaceBook.h"

using platform::SocialEvent;

ShoutlyFaceBook::~ShoutlyFaceBook() = default;

void ShoutlyFaceBook::init(const std::string& facebookID, const std::string& facebookSuffix) {
    auto& extension = platform::social();
    if (!extension.isSupported()) return;
    extension.init(facebookID, facebookSuffix);
    // One listener hears all nine of the extension's events; only the login ones become ours.
    events_ = extension.events.add([this](const SocialEvent& event) { onExtensionEvent(event); });
}

void ShoutlyFaceBook::onExtensionEvent(const SocialEvent& event) {
    switch (event.kind) {
    case SocialEvent::Kind::LoggedIn: dispatchEvent(LOGIN); break;
    case SocialEvent::Kind::LoggedOut:
    case SocialEvent::Kind::LoginCancelled:
    case SocialEvent::Kind::LoginFailed: dispatchEvent(LOGOUT); break;
    default: break;
    }
}

void ShoutlyFaceBook::loginFacebook() {
    auto& extension = platform::social();
    if (extension.isLoggedIn()) {
        dispatchEvent(ALREADY_LOGGED_IN);
        return;
    }
    extension.login(READ_PERMISSIONS);
}

bool ShoutlyFaceBook::checkLoggedInFacebook() const { return platform::social().isLoggedIn(); }
