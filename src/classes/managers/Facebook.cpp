/*
 * Logs the player in through a chain of callbacks and builds picture addresses. login() listens on
 * the wrapper, the first wrapper event leads to onWrapperEvent, which checks the session and
 * requests the profile, and onProfile saves the id and name and answers on signal. Each step drops
 * its own listeners before it goes on, so late or repeated events do not answer twice.
 */
#include "classes/managers/Facebook.h"

#include "classes/managers/Save.h"
#include "platform/core/DisplayObject.h"
#include "platform/services/SafeId.h"
#include "platform/services/Social.h"
#include "tesmo/mobile/shoutly/ShoutlyFaceBook.h"

namespace {

std::vector<platform::ListenerId>& wrapperListeners() {
    static std::vector<platform::ListenerId> ids;
    return ids;
}

platform::ScopedConnection& profileListener() {
    static platform::ScopedConnection connection;
    return connection;
}

// The ids belong to the wrapper they were added on, so reset() calls this before it lets that
// wrapper go.
void removeWrapperListeners(ShoutlyFaceBook& wrapper) {
    for (auto id : wrapperListeners()) wrapper.removeEventListener(id);
    wrapperListeners().clear();
}

// The first raw response after the profile request decides the login, whatever it answers.
void onProfile(const platform::SocialEvent& event) {
    using Kind = platform::SocialEvent::Kind;
    if (event.kind != Kind::RawResponse) return;  // a failed request ends nothing
    // Disconnected before anything else, so that raw responses to later requests are not taken for
    // the profile.
    profileListener().disconnect();
    if (event.graphPath != "me" || event.users.empty() || !platform::isSafeId(event.users.front().id)) {
        Facebook::signal.dispatch(Facebook::LOGIN_FAILED);
        return;
    }
    // Saved before the dispatch, because a listener may call loggedIn(), which reads the saved id.
    Save::userID(event.users.front().id);
    Save::userName(event.users.front().name);
    Facebook::signal.dispatch(Facebook::LOGIN_SUCCESS);
}

}  // namespace

std::shared_ptr<ShoutlyFaceBook>& Facebook::wrapper() {
    static std::shared_ptr<ShoutlyFaceBook> instance;
    return instance;
}

void Facebook::init() {
    if (!platform::social().isSupported()) return;
    wrapper() = platform::make<ShoutlyFaceBook>();
    wrapper()->init(GAME_SOCIAL_APP_ID, GAME_SOCIAL_SUFFIX);
}

void Facebook::reset() {
    if (wrapper()) removeWrapperListeners(*wrapper());
    profileListener().disconnect();
    wrapper().reset();
}

void Facebook::login() {
    // This copy of the shared pointer keeps the wrapper alive to the end of the call, even if a
    // listener calls reset() meanwhile.
    auto w = wrapper();
    if (!w || !platform::social().isSupported()) {
        signal.dispatch(LOGIN_FAILED);
        return;
    }
    // A second login() replaces the listeners of the first instead of doubling them.
    removeWrapperListeners(*w);
    // The handler ignores which of the three events came: onWrapperEvent asks the wrapper for the
    // session and decides by that.
    for (const char* type : {ShoutlyFaceBook::LOGIN, ShoutlyFaceBook::LOGOUT, ShoutlyFaceBook::ALREADY_LOGGED_IN})
        wrapperListeners().push_back(w->addEventListener(type, [](platform::Event&) { onWrapperEvent(); }));
    w->loginFacebook();
}

void Facebook::onWrapperEvent() {
    auto w = wrapper();
    if (!w) return;
    removeWrapperListeners(*w);
    if (!w->checkLoggedInFacebook()) {
        signal.dispatch(LOGIN_FAILED);
        return;
    }
    auto& extension = platform::social();
    // Connected before the request goes out, so an answer cannot arrive unheard.
    profileListener() = extension.events.add([](const platform::SocialEvent& event) { onProfile(event); });
    extension.requestGraph("me");
}

void Facebook::inviteFriendsFacebook(const std::string& message, const std::string& title, const std::string& data,
                                     const std::string& friendID) {
    auto& extension = platform::social();
    // An invitation that cannot be shown is dropped silently; nothing is sent on signal.
    if (!extension.isSupported() || !extension.isLoggedIn() || !platform::isSafeId(friendID)) return;
    extension.showRequestDialog(message, title, data, friendID);
}

bool Facebook::loggedIn() {
    // rfind with position 0 tests the prefix alone: "VX12" is found at 0 and fails, "12" is not
    // found and passes.
    return platform::social().isSupported() && platform::social().isLoggedIn() && Save::userID().rfind("VX", 0) != 0;
}

std::string Facebook::pictureAddress(const std::string& userID, bool large) {
    if (!platform::isSafeId(userID)) return {};
    std::string host = pictureHost();
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + "/" + userID + "/picture?type=" + (large ? "large" : "small");
}

std::string Facebook::pictureHost() { return GAME_PICTURE_HOST; }
