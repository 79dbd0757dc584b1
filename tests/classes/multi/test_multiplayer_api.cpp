/*
 * Runs MultiplayerAPI against a real local server and checks both sides of the exchange: the
 * requests the server recorded and the signals the client raised. MultiplayerAPI keeps its
 * address, word, timeout and current game in static state, so a test that changes them has to put
 * them back before the next one runs. Calls queue a request and return; replies come in while
 * frames are pumped, so a test issues calls, settles, then compares. Two tests need no server and
 * call the salt function and the reply readers directly. The last one swaps in a server whose
 * answers are malformed, too long or too late.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/managers/Save.h"
#include "classes/screens/multi/MultiplayerAPI.h"
#include "support/TestServer.h"
#include "platform/services/SafeId.h"
#include "server/ServerHarness.h"
#include "support/RefusedHost.h"
#include "support/ContentFolders.h"

namespace {

using support::pumpFor;
using support::pumpUntil;
using servertest::kWord;

// The commas and colons in this list must be escaped in a form body, which is why the expected
// create request passes it through urlEncode.
const std::string kList = "3:0:5,1:4:12,0:2:8,12:3:0,2:1:1";

// What the signals heard.
struct Heard {
    // Texts are kept in order of arrival, so a test can compare the whole vector and catch a reply
    // that was delivered twice.
    std::vector<std::string> vexlos, lists;
    std::vector<std::pair<int, int>> updates;
    int ready = 0, removed = 0, errors = 0;
    // The handlers capture this, so a Heard has to stay where it was built: a copy or move would
    // leave them writing into the old object. As the last member, this vector is destroyed first,
    // before the counters and vectors the handlers write to.
    std::vector<platform::ScopedConnection> connections;
    Heard() {
        connections.emplace_back(MultiplayerAPI::vexlo_signal.add([this](std::string v) { vexlos.push_back(v); }));
        connections.emplace_back(MultiplayerAPI::list_signal.add([this](std::string v) { lists.push_back(v); }));
        connections.emplace_back(MultiplayerAPI::update_signal.add([this](int r, int s) { updates.emplace_back(r, s); }));
        connections.emplace_back(MultiplayerAPI::ready_signal.add([this] { ++ready; }));
        connections.emplace_back(MultiplayerAPI::remove_signal.add([this] { ++removed; }));
        connections.emplace_back(MultiplayerAPI::error_signal.add([this] { ++errors; }));
    }
    // Comparing this sum with a single counter shows that the other signals stayed silent: 9
    // errors and a total of 9 leave no room for a stray list or update.
    int total() const {
        return static_cast<int>(vexlos.size() + lists.size() + updates.size()) + ready + removed + errors;
    }
};

class MultiplayerApiTest : public ::testing::Test {
protected:
    // The order matters: the server is built on the store, and the client can be configured once
    // the server has a base address. Client and server get the same word, so their salts agree.
    // GameUUID is static and may still hold the game of an earlier test.
    void SetUp() override {
        Save::init();
        dir_ = servertest::makeTempDir("mp-client");
        store_ = std::make_unique<mpserver::SqliteStore>((dir_ / "games.db").string());
        mpserver::ServerSettings settings;
        settings.saltWord = kWord;
        server_ = std::make_unique<servertest::RunningServer>(*store_, settings);
        MultiplayerAPI::configure(server_->base(), kWord);
        MultiplayerAPI::GameUUID.clear();
    }
    // Open requests are drained while the server can still answer them. The server goes before the
    // store it was given by reference, and the store before the directory that holds its database
    // file.
    void TearDown() override {
        pumpUntil([] { return platform::Http::pendingCount() == 0; });
        MultiplayerAPI::resetConfiguration();
        MultiplayerAPI::timeoutMs = 10000;
        server_.reset();
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Frames until the server has seen n requests and every reply is in.
    bool settle(std::size_t n) {
        // The count runs from the last forget(), not from the last settle, so successive steps
        // wait for 1, 2, 3 and so on. Both conditions are needed: a request is recorded before its
        // reply is in, and pendingCount alone could read 0 before a follow-up request has gone
        // out. More than n requests also pass, so tests that care compare the size as well.
        return pumpUntil([&] { return server_->requests().size() >= n && platform::Http::pendingCount() == 0; });
    }
    // Taken from the server's own function, so an expected request checks the client's salt
    // against the one the server computes.
    std::string mySalt(const std::string& id) { return mpserver::saltFor(id, kWord); }

    support::ContentFolders folders_;
    std::filesystem::path dir_;
    std::unique_ptr<mpserver::Store> store_;
    std::unique_ptr<servertest::RunningServer> server_;
};

TEST(MultiplayerSalt, TestVectorsAndShape) {
    // No request is sent here, so nothing has to listen at this address; the call is needed for
    // the word, which the two digests below depend on.
    MultiplayerAPI::configure("http://127.0.0.1:1", kWord);
    EXPECT_EQ(MultiplayerAPI::salt("123e4567-e89b-12d3-a456-426614174000"),
              "6096beccccb9ba8dc9015fb7bd916c7bc75178332035fae1cde4f9214cb0aac7");
    EXPECT_EQ(MultiplayerAPI::salt("g1"), "bc1f9fcc6b82f1e15380faf8d72e5b651767100faf80a04a16434406e43c43a9");
    MultiplayerAPI::resetConfiguration();
    // After the reset a different word may be in force, so the test checks the shape and
    // repeatability of the salt and not its value: 32 bytes written as 64 lowercase hex digits.
    auto s = MultiplayerAPI::salt("any-game");
    EXPECT_EQ(s.size(), 64u);
    EXPECT_EQ(s.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(s, MultiplayerAPI::salt("any-game"));
}

TEST(MultiplayerReplies, ReadersTable) {
    struct Vex {
        const char* body;
        std::optional<std::string> out;
    };
    // The list may come as one text or as an array of texts, and the array is joined with commas
    // into the same form. Null, a missing key, a top-level array and JSON cut off before its last
    // brace give nullopt, not a partial list.
    for (const Vex& c : {Vex{R"({"vexlos":"1:0:1,2:1:2"})", "1:0:1,2:1:2"},
                         Vex{R"({"vexlos":["1:0:1","2:1:2"]})", "1:0:1,2:1:2"},
                         Vex{R"({"vexlos":null})", std::nullopt}, Vex{R"({"other":1})", std::nullopt},
                         Vex{R"(["vexlos"])", std::nullopt}, Vex{"<html>500</html>", std::nullopt},
                         Vex{"", std::nullopt}, Vex{R"({"vexlos":"1:0:1")", std::nullopt}})
        EXPECT_EQ(MultiplayerAPI::readVexlos(c.body), c.out) << c.body;
    struct Ready {
        const char* body;
        bool ready;
    };
    // Only the boolean true and the exact lowercase text count as ready. A 1 or an uppercase
    // "TRUE" reads as not ready, so an unexpected reply cannot start a game.
    for (const Ready& c : {Ready{R"({"gameReady":true})", true}, Ready{R"({"gameReady":"true"})", true},
                           Ready{R"({"gameReady":false})", false}, Ready{R"({"gameReady":"false"})", false},
                           Ready{R"({"gameReady":"TRUE"})", false}, Ready{R"({"gameReady":1})", false},
                           Ready{R"({})", false}, Ready{"true", false}, Ready{"garbage", false}})
        EXPECT_EQ(MultiplayerAPI::readReady(c.body), c.ready) << c.body;
    struct Progress {
        const char* body;
        std::optional<std::pair<int, int>> out;
    };
    // Numbers and numeric texts are both accepted. Fractions are cut, not rounded (3.7 gives 3,
    // "2.9" gives 2), a text that is no number gives 0, and 1e300 is held at INT32_MAX. A null or
    // missing round rejects the whole reply, so no update comes of it.
    for (const Progress& c :
         {Progress{R"({"round":"3","score":"41"})", std::pair{3, 41}}, Progress{R"({"round":3,"score":41})", std::pair{3, 41}},
          Progress{R"({"round":3.7,"score":"x"})", std::pair{3, 0}}, Progress{R"({"round":"2.9","score":1e300})", std::pair{2, INT32_MAX}},
          Progress{R"({"round":null,"score":1})", std::nullopt}, Progress{R"({"score":1})", std::nullopt},
          Progress{"[1,2]", std::nullopt}, Progress{"{", std::nullopt}})
        EXPECT_EQ(MultiplayerAPI::readProgress(c.body), c.out) << c.body;
}

// Creator and joiner against the real server: every request's method, path and variables in
// order, and what each signal carries.
TEST_F(MultiplayerApiTest, CreatorAndJoinerSequences) {
    Heard heard;
    Save::userID("p1");
    MultiplayerAPI::create_game("p2", kList);
    // The id is set by create_game itself, before any reply: no frame has been pumped yet when it
    // is read here.
    const std::string g = MultiplayerAPI::GameUUID;
    ASSERT_TRUE(platform::isSafeId(g));
    // One call leads to two requests, because the reply to a successful create makes the client
    // accept its own game.
    ASSERT_TRUE(settle(2));
    auto seen = server_->requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "POST /create gameID=" + g + "&playerID1=p1&playerID2=p2&vexlos=" +
                           platform::urlEncode(kList) + "&salt=" + mySalt(g));
    EXPECT_EQ(seen[1], "POST /accept gameID=" + g + "&playerID=p1&playerReady=true&salt=" + mySalt(g));
    // The list is heard once although two requests were answered: it comes with the accept reply,
    // not with the create reply.
    EXPECT_EQ(heard.vexlos, std::vector<std::string>{kList});

    // The friend's device: the game is in its list; it joins, polls ready once.
    Save::userID("p2");
    // Clearing the record restarts the indexes, so in the rest of this test requests()[0] is the
    // friend's list request. The same process plays both players; Save::userID decides whose id
    // goes into a request.
    server_->forget();
    MultiplayerAPI::game_list();
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(server_->requests()[0], "GET /list playerID=p2");
    ASSERT_EQ(heard.lists.size(), 1u);
    auto listed = nlohmann::json::parse(heard.lists[0]);
    EXPECT_EQ(listed["games"][0]["gameID"], g);

    // The friend did not create the game, so the current game is set by hand, as if picked from
    // the list.
    MultiplayerAPI::GameUUID = g;
    MultiplayerAPI::player_ready(true);
    ASSERT_TRUE(settle(2));
    MultiplayerAPI::check_ready();
    ASSERT_TRUE(settle(3));
    seen = server_->requests();
    EXPECT_EQ(seen[2], "GET /ready gameID=" + g + "&salt=" + mySalt(g));
    // The second copy came with the friend's own accept. Both players are now present, the creator
    // through the accept that followed create, so the poll raises ready_signal once.
    EXPECT_EQ(heard.vexlos.size(), 2u);
    EXPECT_EQ(heard.ready, 1);

    // Background and foreground.
    MultiplayerAPI::player_ready(false);
    ASSERT_TRUE(settle(4));
    MultiplayerAPI::check_ready();
    ASSERT_TRUE(settle(5));
    EXPECT_EQ(server_->requests()[3], "POST /accept gameID=" + g + "&playerID=p2&playerReady=false&salt=" + mySalt(g));
    EXPECT_EQ(heard.ready, 1);  // not ready while one is away

    // A solve, and the other side reading it.
    MultiplayerAPI::update_progress("1", "47");
    ASSERT_TRUE(settle(6));
    EXPECT_EQ(server_->requests()[5], "POST /update gameID=" + g + "&playerID=p2&round=1&score=47&salt=" + mySalt(g));
    // The asker sends its own id, and the reply holds the other player's progress: p1 asks and
    // hears the round 1 and score 47 that p2 reported.
    Save::userID("p1");
    MultiplayerAPI::check_progress();
    ASSERT_TRUE(settle(7));
    EXPECT_EQ(server_->requests()[6], "GET /progress gameID=" + g + "&playerID=p1");
    EXPECT_EQ(heard.updates, (std::vector<std::pair<int, int>>{{1, 47}}));

    // The result screen finishes the game: gone from both lists.
    MultiplayerAPI::remove_game(MultiplayerAPI::GameUUID);
    ASSERT_TRUE(settle(8));
    EXPECT_EQ(server_->requests()[7], "POST /finished gameID=" + g + "&salt=" + mySalt(g));
    EXPECT_EQ(heard.removed, 1);
    // The store is read directly, so this shows that the record is gone on the server and not just
    // on the client.
    EXPECT_TRUE(store_->list("p1", 10).empty());
    EXPECT_TRUE(store_->list("p2", 10).empty());
    EXPECT_EQ(heard.errors, 0);
}

TEST_F(MultiplayerApiTest, DeleteOfAnotherGameLeavesTheCurrentOne) {
    Heard heard;
    Save::userID("p1");
    // Written straight into the store, so that MultiplayerAPI has no part in making this game and
    // its current id is untouched.
    mpserver::GameRecord other{"other-game", "p3", "p1", kList};
    ASSERT_EQ(store_->create(other, {}), mpserver::CreateOutcome::Created);
    MultiplayerAPI::GameUUID = "current-game";
    MultiplayerAPI::remove_game("other-game");
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(server_->requests()[0], "POST /finished gameID=other-game&salt=" + mySalt("other-game"));
    EXPECT_EQ(MultiplayerAPI::GameUUID, "current-game");
    EXPECT_EQ(heard.removed, 1);
    EXPECT_FALSE(store_->find("other-game"));
}

// A late accept reply for a game the player has left feeds nothing; the current one does.
TEST_F(MultiplayerApiTest, LateRepliesNeverFeedAnotherGame) {
    Heard heard;
    Save::userID("p1");
    // The two games have different lists, so a list fed from the wrong game would show up in
    // heard.vexlos.
    ASSERT_EQ(store_->create({"game-a", "p1", "p2", "1:0:1,1:0:2,1:0:3,1:0:4,1:0:5"}, {}), mpserver::CreateOutcome::Created);
    ASSERT_EQ(store_->create({"game-b", "p3", "p1", kList}, {}), mpserver::CreateOutcome::Created);
    MultiplayerAPI::GameUUID = "game-a";
    MultiplayerAPI::player_ready(true);
    MultiplayerAPI::check_ready();
    // No frame is pumped between these calls, so the accept and the ready poll for game-a are
    // still unanswered when game-b becomes current. Replies must be matched with the game they
    // were sent for.
    MultiplayerAPI::GameUUID = "game-b";
    MultiplayerAPI::player_ready(true);
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(heard.vexlos, std::vector<std::string>{kList});
    EXPECT_EQ(heard.ready, 0);

    // A create whose reply comes after another game became current does not join it.
    server_->forget();
    MultiplayerAPI::create_game("p2", kList);
    const std::string created = MultiplayerAPI::GameUUID;
    MultiplayerAPI::GameUUID = "game-b";
    ASSERT_TRUE(settle(1));
    // settle(1) may return as soon as the create is answered. The extra 50 ms give a wrongly sent
    // accept time to reach the server, where it would raise the count to 2.
    pumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(server_->requests().size(), 1u);
    // The game does exist on the server, but its creator, player 1, was not marked present, since
    // no accept followed.
    EXPECT_FALSE(store_->find(created)->present1);
}

// Failures end every request on error_signal, and nothing else.
TEST_F(MultiplayerApiTest, FailuresReachErrorSignal) {
    Heard heard;
    Save::userID("p1");
    // A wrong word: the server refuses with 403, so the create is a failure and no accept follows.
    MultiplayerAPI::configure(server_->base(), "wrongword");
    MultiplayerAPI::create_game("p2", kList);
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(heard.errors, 1);
    EXPECT_EQ(server_->requests().size(), 1u);
    EXPECT_TRUE(store_->list("p1", 10).empty());

    // A refused connection, for a request of each kind.
    MultiplayerAPI::configure(refusedHost(), kWord);
    MultiplayerAPI::GameUUID = "g1";
    MultiplayerAPI::player_ready(true);
    MultiplayerAPI::check_ready();
    MultiplayerAPI::check_progress();
    MultiplayerAPI::update_progress("1", "2");
    MultiplayerAPI::game_list();
    MultiplayerAPI::remove_game("g1");
    // One error from the refused create above and one from each of the six calls here make 7.
    ASSERT_TRUE(pumpUntil([&] { return heard.errors == 7; }));

    // Ids that may not travel are never sent.
    MultiplayerAPI::configure(server_->base(), kWord);
    server_->forget();
    Save::userID("../me");
    MultiplayerAPI::game_list();
    MultiplayerAPI::remove_game("a/b");
    // Two more errors, 7 + 2 = 9: the list request fails on the player's own id and the removal on
    // the game id. The failure is still reported by the signal, though nothing reaches the server.
    ASSERT_TRUE(pumpUntil([&] { return heard.errors == 9; }));
    EXPECT_TRUE(server_->requests().empty());
    EXPECT_EQ(heard.total(), 9);
}

// A server that answers nonsense, slowly or at length.
class OddServer {
public:
    OddServer() {
        http_.Post("/accept", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>oops</html>", "text/html");
        });
        http_.Get("/ready", [](const httplib::Request&, httplib::Response& res) {
            // Ten thousand nested arrays, not one of them closed: no valid JSON, and very deep for
            // a parser that recurses.
            res.set_content(std::string(10000, '['), "application/json");
        });
        http_.Get("/progress", [](const httplib::Request&, httplib::Response& res) {
            // Valid JSON with both keys present but holding an object and an array, so the reader
            // gets past parsing and has to deal with the types.
            res.set_content(R"({"round":{"a":1},"score":[1]})", "application/json");
        });
        http_.Get("/list", [](const httplib::Request&, httplib::Response& res) {
            // One byte over the limit, the shortest reply that must be refused for its length.
            res.set_content(std::string(MultiplayerAPI::kMaxReplyBytes + 1, ' '), "application/json");
        });
        http_.Post("/finished", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // Holds the reply far longer than the 300 ms the test allows the client. Setting
            // ending_ cuts the wait short, so the destructor need not sit out the full three
            // seconds.
            release_.wait_for(lock, std::chrono::seconds(3), [this] { return ending_; });
            res.set_content("late", "text/plain");
        });
        // Connections close after one request, so no idle one keeps a server thread busy when the
        // server is stopped.
        http_.set_keep_alive_max_count(1);
        // Binding happens before the thread starts, so port_ is known by the time base() is
        // called. The loop below then waits until the server is really running.
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~OddServer() {
        {
            // The flag is set under the handler's mutex; otherwise a handler between its check and
            // its sleep could miss the wake-up. The thread must be joined before it is destroyed,
            // or the program terminates.
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        release_.notify_all();
        http_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable release_;
    bool ending_ = false;
};

TEST(MultiplayerOddReplies, GarbageIsDroppedTooLongAndTooLateFail) {
    support::ContentFolders folders;
    Save::init();
    OddServer odd;
    Heard heard;
    MultiplayerAPI::configure(odd.base(), kWord);
    // Short enough to keep the test quick, and well below the three seconds for which /finished
    // holds its reply.
    MultiplayerAPI::timeoutMs = 300;
    MultiplayerAPI::GameUUID = "g1";
    MultiplayerAPI::player_ready(true);
    MultiplayerAPI::check_ready();
    MultiplayerAPI::check_progress();
    ASSERT_TRUE(pumpUntil([] { return platform::Http::pendingCount() == 0; }));
    // Garbage is dropped silently; values of another type read as 0, as texts that are no number.
    EXPECT_EQ(heard.updates, (std::vector<std::pair<int, int>>{{0, 0}}));
    // The one event is the update above, so the unreadable accept and ready replies raised
    // nothing, not even error_signal.
    EXPECT_EQ(heard.total(), 1);
    MultiplayerAPI::game_list();
    ASSERT_TRUE(pumpUntil([&] { return heard.errors == 1; }));
    EXPECT_TRUE(heard.lists.empty());  // too long
    MultiplayerAPI::remove_game("g1");
    ASSERT_TRUE(pumpUntil([&] { return heard.errors == 2; }));
    EXPECT_EQ(heard.removed, 0);  // timed out
    // A plain TEST has no TearDown, so the static settings are restored here for the tests that
    // follow.
    MultiplayerAPI::resetConfiguration();
    MultiplayerAPI::timeoutMs = 10000;
}

}  // namespace
