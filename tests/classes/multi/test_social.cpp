/*
 * Tests the login, friends and invitation paths of Facebook on top of DesktopSocial, which talks
 * to a local server loaded with a fixed user and friends, and then the push registration. The
 * extension is installed globally and Facebook is initialised after it, so replacing one means
 * resetting the other. Knobs on the extension choose how a login or a request turns out. The
 * player starts with a temporary id that a successful login replaces with the network's id, and
 * many checks turn on which of the two is in place afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/managers/Facebook.h"
#include "classes/managers/Save.h"
#include "classes/managers/push/PushManager.h"
#include "platform/core/DisplayObject.h"
#include "platform/io/Json.h"
#include "platform/io/KeyValueStore.h"
#include "support/TestServer.h"
#include "platform/services/Push.h"
#include "platform/services/Social.h"
#include "server/ServerHarness.h"
#include "tesmo/mobile/shoutly/ShoutlyFaceBook.h"
#include "support/ContentFolders.h"

namespace {

using platform::DesktopSocial;
using platform::SocialEvent;
using support::pumpFor;
using support::pumpUntil;

// The logged-in user first, then the friends. A friend's flag comes back as "installed" in the
// friends reply: true for 100002, false for 100004.
const mpserver::SocialFixture kFixture{
    {"100001", "Sam Rivers", false},
    {{"100002", "Ada Moss", true}, {"100004", "Cleo Hart", false}, {"100006", "Eli Brook", true}}};

class SocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        Save::init();
        // Read straight after Save::init, before a login can replace it; later checks compare the
        // current id with this one.
        tempID_ = Save::userID();
        dir_ = servertest::makeTempDir("mp-social");
        store_ = std::make_unique<mpserver::SqliteStore>((dir_ / "g.db").string());
        mpserver::ServerSettings settings;
        settings.saltWord = servertest::kWord;
        server_ = std::make_unique<servertest::RunningServer>(*store_, settings, kFixture);
        install();
    }
    void TearDown() override {
        // Replies are drained first, while Facebook, the extension and the server are still there
        // to handle them. The server is then stopped before its store, and the store closed before
        // its directory is deleted.
        pumpUntil([] { return platform::Http::pendingCount() == 0; });
        Facebook::reset();
        platform::installSocial(nullptr);
        platform::installPush(nullptr);
        server_.reset();
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    // A fresh extension, as at a start of the app, and Facebook on it.
    void install() {
        Facebook::reset();
        auto desktop = std::make_unique<DesktopSocial>(server_->base() + "/social");
        // Ownership moves to the platform on the next line, so the plain pointer has to be taken
        // first. It is good until another extension is installed, and a second install() refreshes
        // it.
        social_ = desktop.get();
        platform::installSocial(std::move(desktop));
        Facebook::init();
    }
    // The login's outcome: the one text on Facebook::signal, or "" when none came.
    std::string login() {
        std::vector<std::string> results;
        // Connected before login() is called, because the outcome can arrive before that call
        // returns.
        platform::ScopedConnection c = Facebook::signal.add([&](std::string r) { results.push_back(r); });
        Facebook::login();
        pumpUntil([&] { return !results.empty(); }, std::chrono::milliseconds(1500));
        // A little longer than the first result needs, so a second one would be caught by the
        // check below.
        pumpFor(std::chrono::milliseconds(30));
        EXPECT_LE(results.size(), 1u);
        return results.empty() ? "" : results.front();
    }

    support::ContentFolders folders_;
    std::string tempID_;
    std::filesystem::path dir_;
    std::unique_ptr<mpserver::Store> store_;
    std::unique_ptr<servertest::RunningServer> server_;
    DesktopSocial* social_ = nullptr;
};

// Login succeeds only when the network session opens and the profile reply is the expected one.
// The last three cases have a working session but a reply that belongs to another request, lacks
// the record or cannot be parsed, and these must fail like a refused login.
TEST_F(SocialTest, LoginPaths) {
    using L = DesktopSocial::Login;
    using R = DesktopSocial::Reply;
    struct Case {
        const char* what;
        bool sessionOpen;
        L login;
        R me;
        const char* result;
    };
    const Case cases[] = {
        {"already logged in", true, L::Succeed, R::Normal, Facebook::LOGIN_SUCCESS},
        {"the network's login", false, L::Succeed, R::Normal, Facebook::LOGIN_SUCCESS},
        {"login cancelled", false, L::Cancel, R::Normal, Facebook::LOGIN_FAILED},
        {"login failed", false, L::Fail, R::Normal, Facebook::LOGIN_FAILED},
        {"another path answers first", true, L::Succeed, R::OtherPath, Facebook::LOGIN_FAILED},
        {"a profile without a record", true, L::Succeed, R::NoRecord, Facebook::LOGIN_FAILED},
        {"a profile that does not parse", true, L::Succeed, R::Malformed, Facebook::LOGIN_FAILED},
    };
    for (const auto& c : cases) {
        // Id, name and session outlive a case, so they are put back by hand; otherwise the 100001
        // of a success would still be there in the next case.
        Save::userID(tempID_);
        Save::userName("");
        social_->logOut();
        if (c.sessionOpen) social_->login("");
        pumpFor(std::chrono::milliseconds(20));
        social_->knobs.login = c.login;
        social_->knobs.me = c.me;
        EXPECT_EQ(login(), c.result) << c.what;
        bool success = std::string(c.result) == Facebook::LOGIN_SUCCESS;
        // A failure must leave both id and name untouched, with no half-finished login. The
        // temporary id can still be read through tempID() after either outcome.
        EXPECT_EQ(Save::userID(), success ? "100001" : tempID_) << c.what;
        EXPECT_EQ(Save::userName(), success ? "Sam Rivers" : "") << c.what;
        EXPECT_EQ(Save::tempID(), tempID_) << c.what;
        EXPECT_EQ(Facebook::loggedIn(), success) << c.what;
    }
}

// A failed own-profile request reports nothing and leaves the temporary id: the player does not
// pass the login on the network's session alone, and the next login fetches the profile.
TEST_F(SocialTest, FailedProfileLeavesTheLoginOpen) {
    social_->knobs.me = DesktopSocial::Reply::Fail;
    // An empty text means that the helper's wait of 1500 ms ran out without a result.
    EXPECT_EQ(login(), "");
    // Two different notions of being logged in: the network's session is open, but
    // Facebook::loggedIn() stays false until the profile has been fetched.
    EXPECT_TRUE(social_->isLoggedIn());
    EXPECT_EQ(Save::userID(), tempID_);
    EXPECT_FALSE(Facebook::loggedIn());
    social_->knobs.me = DesktopSocial::Reply::Normal;
    EXPECT_EQ(login(), Facebook::LOGIN_SUCCESS);
    EXPECT_TRUE(Facebook::loggedIn());
}

TEST_F(SocialTest, WithoutTheExtensionLoginFailsAtOnce) {
    Facebook::reset();
    platform::installSocial(nullptr);
    Facebook::init();
    std::vector<std::string> results;
    platform::ScopedConnection c = Facebook::signal.add([&](std::string r) { results.push_back(r); });
    Facebook::login();
    // Compared without pumping a frame, so the failure must be signalled from inside login()
    // itself.
    EXPECT_EQ(results, std::vector<std::string>{Facebook::LOGIN_FAILED});
    EXPECT_FALSE(Facebook::loggedIn());
}

TEST_F(SocialTest, SessionKeptAcrossStarts) {
    EXPECT_EQ(login(), Facebook::LOGIN_SUCCESS);
    // Closes the stores before a fresh extension is built, so the session it reports has to come
    // from what was saved and not from the old object.
    platform::KeyValueStore::closeAll();
    install();
    EXPECT_TRUE(platform::social().isLoggedIn());
    // Already logged in: the wrapper answers before loginFacebook returns.
    auto wrapper = platform::make<ShoutlyFaceBook>();
    wrapper->init("app", "suffix");
    int already = 0;
    wrapper->addEventListener(ShoutlyFaceBook::ALREADY_LOGGED_IN, [&](platform::Event&) { ++already; });
    wrapper->loginFacebook();
    // No frame is pumped after loginFacebook, so a listener added after that call would miss the
    // event.
    EXPECT_EQ(already, 1);
    EXPECT_EQ(Save::userID(), "100001");
}

TEST_F(SocialTest, FriendsRequest) {
    social_->login("");
    pumpFor(std::chrono::milliseconds(20));
    std::vector<SocialEvent> heard;
    platform::ScopedConnection c = platform::social().events.add([&](const SocialEvent& e) { heard.push_back(e); });
    // Clears the list before asking, so that what is in it afterwards answers this request and not
    // the one before.
    auto ask = [&] {
        heard.clear();
        platform::social().requestFriends("installed,first_name,last_name");
        pumpUntil([&] { return !heard.empty(); });
    };

    ask();
    ASSERT_EQ(heard.size(), 1u);
    ASSERT_EQ(heard[0].kind, SocialEvent::Kind::RawResponse);
    auto json = platform::parseJson(heard[0].json);
    ASSERT_TRUE(json);
    const auto& data = (*json)["data"];
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data[0]["id"], "100002");
    EXPECT_EQ(data[0]["name"], "Ada Moss");
    EXPECT_EQ(data[0]["installed"], true);
    EXPECT_EQ(data[1]["installed"], false);
    // The same event carries the friends twice: as raw JSON text and as a parsed list of users.
    EXPECT_EQ(heard[0].users.size(), 3u);

    social_->knobs.friends = DesktopSocial::Reply::Fail;
    ask();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, SocialEvent::Kind::RequestFailed);

    social_->knobs.friends = DesktopSocial::Reply::Malformed;
    // A broken reply still arrives as RawResponse, not as RequestFailed, so whoever handles it has
    // to check the result of parsing.
    ask();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, SocialEvent::Kind::RawResponse);
    EXPECT_FALSE(platform::parseJson(heard[0].json));

    // Late: the answer waits five seconds of the game's clock.
    social_->knobs.friends = DesktopSocial::Reply::Normal;
    social_->knobs.friendsDelaySeconds = 5;
    heard.clear();
    // getTimer counts milliseconds on the runtime's clock, the one the delay is measured on. The
    // 10 second limit below leaves room for the 5 second wait.
    auto asked = platform::runtime().getTimer();
    platform::social().requestFriends("installed,first_name,last_name");
    ASSERT_TRUE(pumpUntil([&] { return !heard.empty(); }, std::chrono::seconds(10)));
    EXPECT_GE(platform::runtime().getTimer() - asked, 5000);

    // Logged out, the request fails.
    social_->logOut();
    // The delay is cleared so that the failure is not held back by the previous step's setting.
    social_->knobs.friendsDelaySeconds = 0;
    ask();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, SocialEvent::Kind::RequestFailed);
}

TEST_F(SocialTest, Invitations) {
    Facebook::inviteFriendsFacebook("Come and play", "Come and play", "", "100004");
    EXPECT_TRUE(social_->dialogs.empty());  // logged out: no dialog
    EXPECT_EQ(login(), Facebook::LOGIN_SUCCESS);
    Facebook::inviteFriendsFacebook("Come and play", "Title", "", "100004");
    // The same call with an id that holds a path. It must open no dialog, so the count below stays
    // at 1.
    Facebook::inviteFriendsFacebook("Come and play", "Title", "", "../100004");
    ASSERT_EQ(social_->dialogs.size(), 1u);
    EXPECT_EQ(social_->dialogs[0].message, "Come and play");
    EXPECT_EQ(social_->dialogs[0].title, "Title");
    EXPECT_EQ(social_->dialogs[0].data, "");
    EXPECT_EQ(social_->dialogs[0].recipientId, "100004");
}

TEST(SocialPictures, Addresses) {
    EXPECT_EQ(Facebook::pictureAddress("42", true), Facebook::pictureHost() + "/42/picture?type=large");
    EXPECT_EQ(Facebook::pictureAddress("42", false), Facebook::pictureHost() + "/42/picture?type=small");
    EXPECT_EQ(Facebook::pictureHost().rfind("http://", 0), 0u);
    // Ids with a slash, a query, a fragment, an escape or a space could change the address they
    // are put into. They give an empty text, as does an empty id.
    for (const char* bad : {"", "../42", "42?x", "4#2", "4%2F2", "a b"}) EXPECT_EQ(Facebook::pictureAddress(bad, true), "") << bad;
}

TEST(Push, RegistersOnlyWhenSupportedAndAvailable) {
    struct Case {
        bool supported, available;
        std::size_t registrations;
    };
    // Both flags must be true for a registration; with either one false, init leaves the list
    // empty.
    for (const Case& c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
        auto push = std::make_unique<platform::DesktopPush>();
        push->supported = c.supported;
        push->available = c.available;
        // Taken before the move; the object then belongs to the platform and lives until the next
        // installPush.
        auto* seen = push.get();
        platform::installPush(std::move(push));
        PushManager::init();
        ASSERT_EQ(seen->registrations.size(), c.registrations);
        if (c.registrations) {
            EXPECT_FALSE(seen->registrations[0].appId.empty());
            EXPECT_FALSE(seen->registrations[0].senderId.empty());
            EXPECT_TRUE(seen->registrations[0].flag);
        }
    }
    // Push is global, so it is removed again for the tests that follow.
    platform::installPush(nullptr);
}

}  // namespace
