#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/net/Http.h"
#include "platform/tween/DelayedCall.h"

namespace platform {

struct SocialUser {
    std::string id;
    std::string name;
};

// What the social extension reports. Raw responses form one stream: a caller takes "the first
// raw response after my request" as its answer.
struct SocialEvent {
    enum class Kind {
        DialogCancelled,
        DialogFailed,
        DialogFinished,
        LoggedIn,
        LoggedOut,
        LoginCancelled,
        LoginFailed,
        RequestFailed,
        RawResponse,
    };
    Kind kind;
    std::string graphPath;          // RawResponse: the path it answers
    std::vector<SocialUser> users;  // RawResponse: the records as users
    std::string json;               // RawResponse: the reply's JSON text
};

// The social network's extension, as the app calls it. Events arrive on later frames.
class SocialExtension {
public:
    virtual ~SocialExtension() = default;
    virtual bool isSupported() const = 0;
    virtual void init(const std::string& appId, const std::string& urlSchemeSuffix) = 0;
    virtual bool isLoggedIn() const = 0;
    // Ends in LoggedIn, LoggedOut, LoginCancelled or LoginFailed.
    virtual void login(const std::string& readPermissions) = 0;
    // "me": the own profile. Ends in RawResponse or RequestFailed.
    virtual void requestGraph(const std::string& graphPath) = 0;
    // The friends list with the given field list. Ends in RawResponse or RequestFailed.
    virtual void requestFriends(const std::string& fields) = 0;
    // The request dialog for one recipient. Ends in DialogFinished, DialogCancelled or DialogFailed.
    virtual void showRequestDialog(const std::string& message, const std::string& title, const std::string& data,
                                   const std::string& recipientId) = 0;

    Signal<const SocialEvent&> events;
};

// The extension the app uses: an unsupported one until another is installed.
SocialExtension& social();
void installSocial(std::unique_ptr<SocialExtension> extension);

// The desktop stand-in for the social network: the identity and friends come from the local
// server's fixture (GET <host>/me, <host>/friends); the login is kept in its own store across
// starts, as a phone's extension keeps its session. Knobs let tests choose every outcome.
class DesktopSocial : public SocialExtension {
public:
    enum class Login { Succeed, Cancel, Fail };
    enum class Reply { Normal, Fail, OtherPath, NoRecord, Malformed };
    struct Knobs {
        Login login = Login::Succeed;
        Reply me = Reply::Normal;
        Reply friends = Reply::Normal;
        double friendsDelaySeconds = 0;  // virtual time before the friends answer
    };
    struct Dialog {
        std::string message, title, data, recipientId;
    };

    explicit DesktopSocial(std::string host);
    ~DesktopSocial() override;

    bool isSupported() const override { return true; }
    void init(const std::string& appId, const std::string& urlSchemeSuffix) override;
    bool isLoggedIn() const override;
    void login(const std::string& readPermissions) override;
    void requestGraph(const std::string& graphPath) override;
    void requestFriends(const std::string& fields) override;
    void showRequestDialog(const std::string& message, const std::string& title, const std::string& data,
                           const std::string& recipientId) override;
    // Ends the kept session (what the network's own settings would do).
    void logOut();

    Knobs knobs;
    std::vector<Dialog> dialogs;  // every dialog opened
    std::string appId;            // as given to init
    static constexpr std::size_t kMaxReplyBytes = 256 * 1024;

private:
    void emit(SocialEvent event, double delaySeconds = 0);
    void fetch(const std::string& path, const std::string& graphPath, Reply reply, double delaySeconds);

    std::string host_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<HttpHandle> requests_;
    std::vector<DelayedCallHandle> delays_;
};

}  // namespace platform
