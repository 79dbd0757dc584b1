/*
 * Supplies the social extension the app calls: one that does nothing until another is installed,
 * or DesktopSocial, which answers from an HTTP host and a stored session. Its graph requests pass
 * through fetch(), which sends them and reshapes the reply as the knobs say. Outcomes leave
 * through emit(), which dispatches them after the call has returned. The session key in the store
 * decides whether requests are sent at all.
 */
#include "platform/services/Social.h"

#include "platform/core/Runtime.h"
#include "platform/io/Json.h"
#include "platform/io/KeyValueStore.h"

namespace platform {

namespace {

// A device without the extension.
class NoSocial : public SocialExtension {
public:
    bool isSupported() const override { return false; }
    void init(const std::string&, const std::string&) override {}
    bool isLoggedIn() const override { return false; }
    void login(const std::string&) override {}
    void requestGraph(const std::string&) override {}
    void requestFriends(const std::string&) override {}
    void showRequestDialog(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};

std::unique_ptr<SocialExtension>& installed() {
    static std::unique_ptr<SocialExtension> extension = std::make_unique<NoSocial>();
    return extension;
}

constexpr const char* kSessionStore = "desktopSocial";

// The users of a reply: the object itself when it has an id, else the records of its "data".
std::vector<SocialUser> usersOf(const nlohmann::json& json) {
    std::vector<SocialUser> users;
    auto add = [&](const nlohmann::json& record) {
        std::string id = jsonString(record, "id");
        if (!id.empty()) users.push_back({id, jsonString(record, "name")});
    };
    if (!json.is_object()) return users;
    // Both shapes are looked for, so an object with an id and a "data" list gives its own user
    // first and the listed ones after it.
    if (json.contains("id")) add(json);
    if (const auto* data = jsonMember(json, "data"); data && data->is_array())
        for (const auto& record : *data) add(record);
    return users;
}

}  // namespace

SocialExtension& social() { return *installed(); }

// Null brings back the extension that does nothing. The old one is destroyed, so references from
// social() end here.
void installSocial(std::unique_ptr<SocialExtension> extension) {
    installed() = extension ? std::move(extension) : std::make_unique<NoSocial>();
}

// Trailing slashes go because each path added later starts with one: "host//" becomes "host", and
// "/me" then makes "host/me".
DesktopSocial::DesktopSocial(std::string host) : host_(std::move(host)) {
    while (!host_.empty() && host_.back() == '/') host_.pop_back();
}

// Closes the ways back into this object: posted events find the flag cleared, requests are aborted
// and delayed calls are killed.
DesktopSocial::~DesktopSocial() {
    *alive_ = false;
    for (auto& r : requests_) r.abort();
    for (auto& d : delays_)
        if (d) d->kill();
}

void DesktopSocial::init(const std::string& id, const std::string&) { appId = id; }

bool DesktopSocial::isLoggedIn() const {
    // Read from the store on each call, so a session opened in an earlier run counts without a
    // login.
    return KeyValueStore::open(kSessionStore).getText("session").value_or("") == "open";
}

// Sends no LoggedOut event; callers see the change through isLoggedIn().
void DesktopSocial::logOut() {
    auto& store = KeyValueStore::open(kSessionStore);
    store.remove("session");
    store.flush();
}

void DesktopSocial::emit(SocialEvent event, double delaySeconds) {
    std::weak_ptr<bool> alive = alive_;
    // The destructor does not withdraw a posted call, so the call carries a weak flag and checks
    // it before it touches events.
    auto fire = [this, alive, event = std::move(event)] {
        if (alive.lock() && *alive.lock()) events.dispatch(event);
    };
    // Finished calls are dropped here, which keeps the list from growing with every delayed event.
    std::erase_if(delays_, [](const DelayedCallHandle& d) { return !d || !d->active(); });
    // Without a delay the event is still posted, so a listener is not entered from inside the
    // request that caused it.
    if (delaySeconds > 0) {
        delays_.push_back(DelayedCall::call(delaySeconds, fire));
    } else {
        runtime().post(fire);
    }
}

void DesktopSocial::login(const std::string&) {
    // On success the session is stored before the event is queued, so isLoggedIn() is already true
    // when listeners run. Cancel and Fail leave a session that is already open as it was.
    switch (knobs.login) {
    case Login::Succeed: {
        auto& store = KeyValueStore::open(kSessionStore);
        store.set("session", std::string("open"));
        store.flush();
        emit({SocialEvent::Kind::LoggedIn, {}, {}, {}});
        break;
    }
    case Login::Cancel: emit({SocialEvent::Kind::LoginCancelled, {}, {}, {}}); break;
    case Login::Fail: emit({SocialEvent::Kind::LoginFailed, {}, {}, {}}); break;
    }
}

void DesktopSocial::fetch(const std::string& path, const std::string& graphPath, Reply reply, double delaySeconds) {
    // Signed out or told to fail, nothing is sent, but the failure still waits for the delay as a
    // real answer would.
    if (!isLoggedIn() || reply == Reply::Fail) {
        emit({SocialEvent::Kind::RequestFailed, {}, {}, {}}, delaySeconds);
        return;
    }
    std::erase_if(requests_, [](const HttpHandle& h) { return !h.active(); });
    HttpRequest request;
    request.url = host_ + path;
    request.maxBytes = kMaxReplyBytes;
    std::weak_ptr<bool> alive = alive_;
    requests_.push_back(Http::send(std::move(request), [this, alive, graphPath, reply,
                                                        delaySeconds](const HttpResponse& response) {
        if (!alive.lock()) return;
        if (!response.ok) return emit({SocialEvent::Kind::RequestFailed, {}, {}, {}}, delaySeconds);
        std::string text = response.text();
        // Cuts the reply in half behind an opened list so that it cannot parse: the ten characters
        // {"id":"7"} become {"data":[{"id":{"id".
        if (reply == Reply::Malformed) text = "{\"data\":[{\"id\":" + text.substr(0, text.size() / 2);
        auto json = parseJson(text);
        SocialEvent event{SocialEvent::Kind::RawResponse, graphPath, {}, text};
        // Text that does not parse still goes out as a RawResponse, with no users and the text as
        // it stands.
        if (json) event.users = usersOf(*json);
        // Only the path changes; users and JSON stay, which tests callers that take the first raw
        // response without looking at its path.
        if (reply == Reply::OtherPath) event.graphPath = "me/permissions";
        // Users and JSON are emptied together so that the two views of the reply agree.
        if (reply == Reply::NoRecord) {
            event.users.clear();
            event.json = "{}";
        }
        // The delay starts when the reply is in, so it adds to the time the request took.
        emit(std::move(event), delaySeconds);
    }));
}

void DesktopSocial::requestGraph(const std::string& graphPath) {
    // The stand-in knows the own profile only.
    if (graphPath != "me") return emit({SocialEvent::Kind::RequestFailed, {}, {}, {}});
    fetch("/me", "me", knobs.me, 0);
}

void DesktopSocial::requestFriends(const std::string& fields) {
    // Encoded because the list goes into a query string, where a character such as "&" or "#"
    // would end it early.
    fetch("/friends?fields=" + urlEncode(fields), "me/friends", knobs.friends, knobs.friendsDelaySeconds);
}

void DesktopSocial::showRequestDialog(const std::string& message, const std::string& title, const std::string& data,
                                      const std::string& recipientId) {
    // Recorded whether or not the player is logged in, so a failed dialog is listed too.
    dialogs.push_back({message, title, data, recipientId});
    emit({isLoggedIn() ? SocialEvent::Kind::DialogFinished : SocialEvent::Kind::DialogFailed, {}, {}, {}});
}

}  // namespace platform
