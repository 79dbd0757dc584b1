/*
 * Sends real HTTP requests over loopback to a game server and checks status codes, JSON replies
 * and stored state. The first tests call the salt and format checks directly. The Engine tests
 * then run once for each database engine: SetUp opens an empty store, start() puts a server on top
 * of it, and the helpers send it requests, so start() has to come before any of them. Time is a
 * number the tests move themselves, which makes list order and expiry exact. The last tests run
 * clients and servers against each other at the same moment, and check the social pages and the
 * pictures.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ServerHarness.h"
#ifdef MP_HAVE_POSTGRES
#include <libpq-fe.h>
#endif

namespace {

using servertest::kWord;
using servertest::RunningServer;
using Json = nlohmann::json;

// Uses the same word that start() gives the server, so the result is accepted for this id and
// refused for any other.
std::string salt(const std::string& id) { return mpserver::saltFor(id, kWord); }

TEST(ServerChecks, SaltMatchesTheClientVectors) {
    // Fixed results pin down both the way a salt is made and the word used here: a change to
    // either fails at once, even if server and tests still agreed with each other.
    EXPECT_EQ(salt("123e4567-e89b-12d3-a456-426614174000"),
              "6096beccccb9ba8dc9015fb7bd916c7bc75178332035fae1cde4f9214cb0aac7");
    EXPECT_EQ(salt("g1"), "bc1f9fcc6b82f1e15380faf8d72e5b651767100faf80a04a16434406e43c43a9");
    EXPECT_TRUE(mpserver::sameSalt(salt("g1"), salt("g1")));
    EXPECT_FALSE(mpserver::sameSalt(salt("g1"), salt("g2")));
    // The first 63 of 64 characters all match, so the comparison must take the length into account
    // as well.
    EXPECT_FALSE(mpserver::sameSalt(salt("g1").substr(0, 63), salt("g1")));
}

TEST(ServerChecks, FieldFormats) {
    struct Case {
        const char* text;
        // Each text goes through both checks. A match list needs colons and commas, which an id
        // may not contain, so no row is true in both columns.
        bool id, vexlos;
    };
    // A list is five entries of three numbers with nothing between them but the separators. The
    // rows sit on the edges: 9999 and 999 pass as first and last number while 10000 and 1000 do
    // not, and the middle number passes as 4 but not as 5.
    const Case cases[] = {
        {"g1", true, false},
        {"VX123e4567-e89b-12d3-a456-426614174000", true, false},
        {"a_b-C9", true, false},
        {"", false, false},
        {"../x", false, false},
        {"a/b", false, false},
        {"a b", false, false},
        {"a%2F", false, false},
        {"3:0:5,1:4:12,0:2:8,12:3:0,9999:1:999", false, true},
        {"3:0:5,1:4:12,0:2:8,12:3:0", false, false},           // four
        {"3:0:5,1:4:12,0:2:8,12:3:0,1:1:1,2:2:2", false, false},  // six
        {"3:5:5,1:4:12,0:2:8,12:3:0,1:1:1", false, false},        // round 5
        {"3:0:5,1:4:12,0:2:8,12:3:0,10000:1:1", false, false},    // pack too long
        {"3:0:5,1:4:12,0:2:8,12:3:0,1:1:1000", false, false},     // level too long
        {"3:0:5,1:4:12,0:2:8,12:3:0,1:1:", false, false},
        {"3:0:5,1:4:12,0:2:8,12:3:0,-1:1:1", false, false},
        {"3:0:5, 1:4:12,0:2:8,12:3:0,1:1:1", false, false},
        {"3:0:5,1:4:12,0:2:8,12:3:0,1:1:1,", false, false},
        {"3:0:5:1,1:4:12,0:2:8,12:3:0,1:1:1", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mpserver::validId(c.text), c.id) << c.text;
        EXPECT_EQ(mpserver::validVexlos(c.text), c.vexlos) << c.text;
    }
    // The longest id allowed has 64 characters; one more is refused.
    EXPECT_TRUE(mpserver::validId(std::string(64, 'a')));
    EXPECT_FALSE(mpserver::validId(std::string(65, 'a')));
    // Starts outside the valid range, so that the 60 checked below can only have been written by
    // the call.
    int v = -1;
    EXPECT_TRUE(mpserver::validSmallInt("60", 60, v));
    EXPECT_EQ(v, 60);
    // Only plain digits up to the maximum pass: 61 and 1000 are too large, and a sign, a space, a
    // decimal point, a hex prefix or an empty text is refused, not partly read.
    for (const char* bad : {"61", "-1", "", "1.5", " 1", "0x1", "1000"}) EXPECT_FALSE(mpserver::validSmallInt(bad, 60, v)) << bad;
}

// A store of the engine under test, fresh for each test.
class Engine : public ::testing::TestWithParam<std::string> {
protected:
    // SQLite gets a new folder for each test. The PostgreSQL cluster is shared by the whole
    // program, so there the table left by the test before is dropped before the store is opened.
    void SetUp() override {
        if (GetParam() == "sqlite") {
            dir_ = servertest::makeTempDir("mp-sqlite");
            open();
            return;
        }
#ifdef MP_HAVE_POSTGRES
        auto& cluster = servertest::PgCluster::shared();
        // A machine that cannot run PostgreSQL skips these tests and gives the reason. After a
        // skip in SetUp the test body does not run, but TearDown still does, with both pointers
        // null.
        if (!cluster.up()) GTEST_SKIP() << "PostgreSQL run skipped: the throwaway cluster did not start: " << cluster.why();
        PGconn* c = PQconnectdb(cluster.conninfo().c_str());
        ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
        PQclear(PQexec(c, "DROP TABLE IF EXISTS games"));
        PQfinish(c);
        open();
#else
        GTEST_SKIP() << "PostgreSQL run skipped: built without libpq";
#endif
    }
    // The order matters: the server answers from the store on its own thread, so it is stopped and
    // joined first. Then the store is closed, and only then is the folder with its database file
    // removed.
    void TearDown() override {
        server_.reset();
        store_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // Opens the current database without clearing it, which is what lets restart() find the
    // earlier games. Emptying it is left to SetUp.
    void open() {
        if (GetParam() == "sqlite") {
            store_ = std::make_unique<mpserver::SqliteStore>((dir_ / "games.db").string());
        } else {
#ifdef MP_HAVE_POSTGRES
            store_ = std::make_unique<mpserver::PgStore>(servertest::PgCluster::shared().conninfo());
#endif
        }
    }
    // Fills in the salt word and the clock only where the caller left them empty, so a test sets
    // just the limits it is about.
    void start(mpserver::ServerSettings settings = {}) {
        if (settings.saltWord.empty()) settings.saltWord = kWord;
        // Called on the server's threads while a test may be changing the time. It refers to this
        // fixture, which outlives the server because TearDown destroys the server first.
        if (!settings.now) settings.now = [this] { return now_.load(); };
        server_ = std::make_unique<RunningServer>(*store_, settings);
    }
    // Builds a new store and a new server on the same database, so whatever is still known
    // afterwards was really saved. The new server gets the default settings, not those passed to
    // an earlier start().
    void restart() {
        server_.reset();
        store_.reset();
        open();
        start();
    }
    // Each call makes its own client, so several threads may use the helpers at once. The result
    // is empty when no reply came, and has to be tested before it is read.
    httplib::Result post(const std::string& path, const httplib::Params& params) {
        return server_->client().Post(path, params);
    }
    httplib::Result get(const std::string& path, const httplib::Params& params) {
        return server_->client().Get(path, params, httplib::Headers{});
    }
    Json list(const std::string& player) {
        auto r = get("/list", {{"playerID", player}});
        EXPECT_TRUE(r && r->status == 200);
        // Parsing without exceptions turns a malformed body into a discarded value, so the test
        // fails at its own comparison and not through a throw in here.
        return r ? Json::parse(r->body, nullptr, false) : Json();
    }
    // The match list and the salt are always valid here, so a refusal comes from the ids or from
    // what the server already holds.
    httplib::Result create(const std::string& id, const std::string& p1, const std::string& p2) {
        return post("/create", {{"gameID", id}, {"playerID1", p1}, {"playerID2", p2},
                                {"vexlos", "3:0:5,1:4:12,0:2:8,12:3:0,2:1:1"}, {"salt", salt(id)}});
    }

    std::filesystem::path dir_;
    std::unique_ptr<mpserver::Store> store_;
    // Declared after the store it works on, so that it would also be destroyed before it.
    std::unique_ptr<RunningServer> server_;
    // Seconds, the unit of gameLifetimeSeconds. Atomic because tests move it while a server thread
    // may be reading it.
    std::atomic<std::int64_t> now_{1'800'000'000};
};

// Both names are listed in every build; without libpq the postgres runs show up as skipped instead
// of vanishing. The lambda puts the engine's name into the test name in place of a number.
INSTANTIATE_TEST_SUITE_P(Server, Engine, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// One match from creation to its end, and every check, as a table run in order on one server.
TEST_P(Engine, ProtocolTable) {
    start();
    const std::string V = "3:0:5,1:4:12,0:2:8,12:3:0,2:1:1";
    const std::string g = "123e4567-e89b-12d3-a456-426614174000";
    // Throughout the table p1 is the creator, p2 the joiner and p3 a stranger to the game.
    struct Step {
        const char* what;
        bool post;
        const char* path;
        // A multimap, so one row can send gameID twice and check that a repeated field is refused.
        httplib::Params params;
        int status;
        Json body;  // null: not compared
    };
    // Rows build on the ones before, so moving one changes what later ones should get. A missing
    // or malformed field gives 400, a well-formed but wrong salt or a stranger 403, a wrong method
    // 405 and a taken id 409. Accepting an unknown game is no error but gives an empty object.
    // /progress answers with the other player's state: after p2 reports round 1 and score 47, p1
    // reads 1 and 47 while p2 still reads 0 and 0. Finishing twice gives 200 both times, and the
    // finished id stays taken.
    const std::vector<Step> steps = {
        {"list before any game", false, "/list", {{"playerID", "p1"}}, 200, {{"games", Json::array()}}},
        {"create", true, "/create", {{"gameID", g}, {"playerID1", "p1"}, {"playerID2", "p2"}, {"vexlos", V}, {"salt", salt(g)}}, 200, nullptr},
        {"create again: the id is taken", true, "/create", {{"gameID", g}, {"playerID1", "p3"}, {"playerID2", "p4"}, {"vexlos", V}, {"salt", salt(g)}}, 409, nullptr},
        {"create with a wrong salt", true, "/create", {{"gameID", "g2"}, {"playerID1", "p1"}, {"playerID2", "p2"}, {"vexlos", V}, {"salt", salt("g3")}}, 403, {{"error", "bad salt"}}},
        {"create with no salt", true, "/create", {{"gameID", "g2"}, {"playerID1", "p1"}, {"playerID2", "p2"}, {"vexlos", V}}, 400, nullptr},
        {"create with one player twice", true, "/create", {{"gameID", "g2"}, {"playerID1", "p1"}, {"playerID2", "p1"}, {"vexlos", V}, {"salt", salt("g2")}}, 400, nullptr},
        {"create with a bad match list", true, "/create", {{"gameID", "g2"}, {"playerID1", "p1"}, {"playerID2", "p2"}, {"vexlos", "1:1:1"}, {"salt", salt("g2")}}, 400, nullptr},
        {"create with a path in a player id", true, "/create", {{"gameID", "g2"}, {"playerID1", "../p1"}, {"playerID2", "p2"}, {"vexlos", V}, {"salt", salt("g2")}}, 400, nullptr},
        {"create with a long game id", true, "/create", {{"gameID", std::string(65, 'g')}, {"playerID1", "p1"}, {"playerID2", "p2"}, {"vexlos", V}, {"salt", salt(std::string(65, 'g'))}}, 400, nullptr},
        {"create with a repeated field", true, "/create", {{"gameID", "g2"}, {"gameID", "g3"}, {"playerID1", "p1"}, {"playerID2", "p2"}, {"vexlos", V}, {"salt", salt("g2")}}, 400, nullptr},
        {"create by GET", false, "/create", {{"gameID", "g2"}}, 405, nullptr},
        {"both lists hold it", false, "/list", {{"playerID", "p2"}}, 200, {{"games", {{{"gameID", g}, {"playerID1", "p1"}, {"playerID2", "p2"}}}}}},
        {"a stranger's list does not", false, "/list", {{"playerID", "p3"}}, 200, {{"games", Json::array()}}},
        {"list with a bad id", false, "/list", {{"playerID", "a/b"}}, 400, nullptr},
        {"list by POST", true, "/list", {{"playerID", "p1"}}, 405, nullptr},
        {"not ready yet", false, "/ready", {{"gameID", g}, {"salt", salt(g)}}, 200, {{"gameReady", false}}},
        {"creator accepts", true, "/accept", {{"gameID", g}, {"playerID", "p1"}, {"playerReady", "true"}, {"salt", salt(g)}}, 200, {{"vexlos", V}}},
        {"a stranger accepts", true, "/accept", {{"gameID", g}, {"playerID", "p3"}, {"playerReady", "true"}, {"salt", salt(g)}}, 403, nullptr},
        {"accept with a wrong salt", true, "/accept", {{"gameID", g}, {"playerID", "p2"}, {"playerReady", "true"}, {"salt", std::string(64, '0')}}, 403, nullptr},
        {"accept with a bad flag", true, "/accept", {{"gameID", g}, {"playerID", "p2"}, {"playerReady", "TRUE"}, {"salt", salt(g)}}, 400, nullptr},
        {"accept an unknown game", true, "/accept", {{"gameID", "g9"}, {"playerID", "p2"}, {"playerReady", "true"}, {"salt", salt("g9")}}, 200, Json::object()},
        {"still one present", false, "/ready", {{"gameID", g}, {"salt", salt(g)}}, 200, {{"gameReady", false}}},
        {"joiner accepts", true, "/accept", {{"gameID", g}, {"playerID", "p2"}, {"playerReady", "true"}, {"salt", salt(g)}}, 200, {{"vexlos", V}}},
        {"ready", false, "/ready", {{"gameID", g}, {"salt", salt(g)}}, 200, {{"gameReady", true}}},
        {"ready with a wrong salt", false, "/ready", {{"gameID", g}, {"salt", salt("g1")}}, 403, nullptr},
        {"ready by POST", true, "/ready", {{"gameID", g}, {"salt", salt(g)}}, 405, nullptr},
        {"creator leaves", true, "/accept", {{"gameID", g}, {"playerID", "p1"}, {"playerReady", "false"}, {"salt", salt(g)}}, 200, {{"vexlos", V}}},
        {"not ready once one left", false, "/ready", {{"gameID", g}, {"salt", salt(g)}}, 200, {{"gameReady", false}}},
        {"no progress yet", false, "/progress", {{"gameID", g}, {"playerID", "p1"}}, 200, {{"round", 0}, {"score", 0}}},
        {"joiner solves", true, "/update", {{"gameID", g}, {"playerID", "p2"}, {"round", "1"}, {"score", "47"}, {"salt", salt(g)}}, 200, nullptr},
        {"creator sees the joiner's", false, "/progress", {{"gameID", g}, {"playerID", "p1"}}, 200, {{"round", 1}, {"score", 47}}},
        {"joiner sees the creator's", false, "/progress", {{"gameID", g}, {"playerID", "p2"}}, 200, {{"round", 0}, {"score", 0}}},
        {"a stranger's progress", false, "/progress", {{"gameID", g}, {"playerID", "p3"}}, 403, nullptr},
        {"update by a stranger", true, "/update", {{"gameID", g}, {"playerID", "p3"}, {"round", "1"}, {"score", "1"}, {"salt", salt(g)}}, 403, nullptr},
        {"update round 6", true, "/update", {{"gameID", g}, {"playerID", "p2"}, {"round", "6"}, {"score", "1"}, {"salt", salt(g)}}, 400, nullptr},
        {"update score 61", true, "/update", {{"gameID", g}, {"playerID", "p2"}, {"round", "2"}, {"score", "61"}, {"salt", salt(g)}}, 400, nullptr},
        {"update with a wrong salt", true, "/update", {{"gameID", g}, {"playerID", "p2"}, {"round", "2"}, {"score", "3"}, {"salt", salt("x")}}, 403, nullptr},
        {"finish with a wrong salt", true, "/finished", {{"gameID", g}, {"salt", salt("x")}}, 403, nullptr},
        {"finish by GET", false, "/finished", {{"gameID", g}, {"salt", salt(g)}}, 405, nullptr},
        {"still listed", false, "/list", {{"playerID", "p1"}}, 200, {{"games", {{{"gameID", g}, {"playerID1", "p1"}, {"playerID2", "p2"}}}}}},
        {"finish", true, "/finished", {{"gameID", g}, {"salt", salt(g)}}, 200, nullptr},
        {"finish again", true, "/finished", {{"gameID", g}, {"salt", salt(g)}}, 200, nullptr},
        {"gone from the creator's list", false, "/list", {{"playerID", "p1"}}, 200, {{"games", Json::array()}}},
        {"gone from the joiner's list", false, "/list", {{"playerID", "p2"}}, 200, {{"games", Json::array()}}},
        {"a finished game is not ready", false, "/ready", {{"gameID", g}, {"salt", salt(g)}}, 200, {{"gameReady", false}}},
        {"a finished game has no list to accept", true, "/accept", {{"gameID", g}, {"playerID", "p2"}, {"playerReady", "true"}, {"salt", salt(g)}}, 200, Json::object()},
        {"a finished id cannot be created again", true, "/create", {{"gameID", g}, {"playerID1", "p1"}, {"playerID2", "p2"}, {"vexlos", V}, {"salt", salt(g)}}, 409, nullptr},
        {"an unknown path", false, "/nothing", {}, 404, nullptr},
    };
    for (const auto& s : steps) {
        auto r = s.post ? post(s.path, s.params) : get(s.path, s.params);
        // Without a reply there is nothing to read, so the table stops here. A wrong status or
        // body only records a failure and lets the later rows run.
        ASSERT_TRUE(r) << s.what;
        EXPECT_EQ(r->status, s.status) << s.what << ": " << r->body;
        if (!s.body.is_null()) {
            EXPECT_EQ(Json::parse(r->body, nullptr, false), s.body) << s.what;
        }
        // No reply ever carries a salt back.
        for (const auto& [name, value] : s.params)
            if (name == "salt") {
                // Wrong salts are looked for as well as right ones, so an error text that quotes
                // its input would fail too.
                EXPECT_EQ(r->body.find(value), std::string::npos) << s.what;
            }
    }
}

TEST_P(Engine, BodiesAreBoundedAndMethodsChecked) {
    start();
    // The body is refused for its 9000 bytes alone, with 413 and not the 400 that a readable form
    // with missing fields gets.
    auto r = server_->client().Post("/create", std::string(9000, 'a'), "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);
    auto put = server_->client().Put("/accept", "", "text/plain");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 405);
    // A 405 reply also has to name the method that the path does take.
    EXPECT_EQ(put->get_header_value("Allow"), "POST");
}

TEST_P(Engine, ListIsNewestFirstAndCapped) {
    mpserver::ServerSettings settings;
    settings.listCap = 3;
    start(settings);
    for (int i = 0; i < 5; ++i) {
        // Gives each game its own creation time, so that newest first has one right answer. Of g0
        // to g4 the cap of 3 leaves g4, g3 and g2.
        now_ += 10;
        ASSERT_EQ(create("g" + std::to_string(i), "me", "f" + std::to_string(i))->status, 200);
    }
    auto games = list("me")["games"];
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0]["gameID"], "g4");
    EXPECT_EQ(games[2]["gameID"], "g2");
}

TEST_P(Engine, GamesPerPlayerAndInAllAreBounded) {
    mpserver::ServerSettings settings;
    // The two limits are told apart by status: 429 when a player has too many games, 503 when the
    // server is full.
    settings.limits.maxGamesPerPlayer = 2;
    settings.limits.maxGames = 3;
    start(settings);
    EXPECT_EQ(create("a1", "p1", "p2")->status, 200);
    EXPECT_EQ(create("a2", "p1", "p3")->status, 200);
    EXPECT_EQ(create("a3", "p1", "p4")->status, 429);  // p1 has two
    EXPECT_EQ(create("a4", "p5", "p1")->status, 429);  // as opponent too
    EXPECT_EQ(create("a5", "p5", "p6")->status, 200);
    EXPECT_EQ(create("a6", "p7", "p8")->status, 503);  // three in all
    // A finished game frees its place.
    EXPECT_EQ(post("/finished", {{"gameID", "a1"}, {"salt", salt("a1")}})->status, 200);
    // With a1 finished, a2 and a5 remain, so there is room for one more and a7 fills it.
    EXPECT_EQ(create("a7", "p7", "p8")->status, 200);
    // p1 is down to one game and within the limit per player, so this refusal comes from the total
    // of three.
    EXPECT_EQ(create("a8", "p1", "p4")->status, 503);
}

TEST_P(Engine, StaleGamesExpire) {
    mpserver::ServerSettings settings;
    settings.gameLifetimeSeconds = 3600;
    start(settings);
    ASSERT_EQ(create("old", "p1", "p2")->status, 200);
    now_ += 1800;
    ASSERT_EQ(create("new", "p1", "p3")->status, 200);
    EXPECT_EQ(list("p1")["games"].size(), 2u);
    // The old game is now 1800 + 1801 = 3601 seconds old, one past its lifetime, while the new one
    // is at 1801. Only the first may drop out of the list.
    now_ += 1801;
    auto games = list("p1")["games"];
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0]["gameID"], "new");
    // Asking for an expired game is answered like any game that is not ready, not with an error.
    EXPECT_EQ(get("/ready", {{"gameID", "old"}, {"salt", salt("old")}})->body, R"({"gameReady":false})");
}

TEST_P(Engine, RestartKeepsTheGames) {
    start();
    ASSERT_EQ(create("kept", "p1", "p2")->status, 200);
    ASSERT_EQ(post("/accept", {{"gameID", "kept"}, {"playerID", "p2"}, {"playerReady", "true"}, {"salt", salt("kept")}})->status, 200);
    ASSERT_EQ(post("/update", {{"gameID", "kept"}, {"playerID", "p2"}, {"round", "3"}, {"score", "12"}, {"salt", salt("kept")}})->status, 200);
    restart();
    EXPECT_EQ(list("p1")["games"].size(), 1u);
    // p1 asks and gets what p2 reported before the restart, so the progress was stored for the
    // right player.
    EXPECT_EQ(Json::parse(get("/progress", {{"gameID", "kept"}, {"playerID", "p1"}})->body), (Json{{"round", 3}, {"score", 12}}));
    // The id is still taken, so the check for duplicates works on the stored games and not on a
    // memory of this run.
    EXPECT_EQ(create("kept", "p1", "p2")->status, 409);
}

// Two clients at once: the same id created by both (one wins), then both accepting together.
TEST_P(Engine, TwoClientsRacingOnOneGame) {
    start();
    for (int round = 0; round < 10; ++round) {
        std::string id = "race" + std::to_string(round);
        // Raised from two threads, hence atomic. Both are needed: a lost reply raises neither, so
        // it cannot pass for a refusal.
        std::atomic<int> created{0}, refused{0};
        auto racer = [&](const char* me, const char* other) {
            auto r = create(id, me, other);
            if (r && r->status == 200) ++created;
            if (r && r->status == 409) ++refused;
        };
        // Each racer names itself as first player, so the two requests differ in everything but
        // the id and its salt. Exactly one may win, and the other must get a clean 409.
        std::thread a(racer, "pa", "pb"), b(racer, "pb", "pa");
        a.join();
        b.join();
        EXPECT_EQ(created.load(), 1) << id;
        EXPECT_EQ(refused.load(), 1) << id;
        auto accept = [&](const char* me) {
            post("/accept", {{"gameID", id}, {"playerID", me}, {"playerReady", "true"}, {"salt", salt(id)}});
        };
        // Both players' flags change at the same time. If one request wrote back an old copy of
        // the game, the other's flag would be lost and the game would never become ready.
        std::thread c(accept, "pa"), d(accept, "pb");
        c.join();
        d.join();
        EXPECT_EQ(get("/ready", {{"gameID", id}, {"salt", salt(id)}})->body, R"({"gameReady":true})") << id;
        // Ends the game, so that games do not pile up over the rounds and the list checked after
        // the loop is empty.
        post("/finished", {{"gameID", id}, {"salt", salt(id)}});
    }
    EXPECT_EQ(list("pa")["games"].size(), 0u);
}

// Two server processes behind a load balancer: two stores on one database, each with its server.
TEST_P(Engine, TwoServersShareOneStore) {
    start();
    // Declared before the server that uses it. Locals are destroyed in reverse order, so that
    // server stops before its store goes.
    std::unique_ptr<mpserver::Store> otherStore;
    if (GetParam() == "sqlite") {
        otherStore = std::make_unique<mpserver::SqliteStore>((dir_ / "games.db").string());
    } else {
#ifdef MP_HAVE_POSTGRES
        otherStore = std::make_unique<mpserver::PgStore>(servertest::PgCluster::shared().conninfo());
#endif
    }
    ASSERT_TRUE(otherStore);
    mpserver::ServerSettings settings;
    // This server does not go through start(), so it is given the same word and clock by hand;
    // with another word it would refuse the salts made here.
    settings.saltWord = kWord;
    settings.now = [this] { return now_.load(); };
    RunningServer other(*otherStore, settings);
    for (int round = 0; round < 10; ++round) {
        std::string id = "shared" + std::to_string(round);
        std::atomic<int> created{0};
        auto via = [&](const RunningServer& server) {
            auto r = server.client().Post("/create", httplib::Params{{"gameID", id}, {"playerID1", "pa"}, {"playerID2", "pb"},
                                                                     {"vexlos", "1:0:1,1:0:2,1:0:3,1:0:4,1:0:5"}, {"salt", salt(id)}});
            if (r && r->status == 200) ++created;
        };
        // The same game is created through both servers at once. They share no memory of the
        // games, only the database, so that is where the id has to be kept unique.
        std::thread a([&] { via(*server_); }), b([&] { via(other); });
        a.join();
        b.join();
        EXPECT_EQ(created.load(), 1) << id;
    }
    auto r = other.client().Get("/list", httplib::Params{{"playerID", "pb"}}, httplib::Headers{});
    ASSERT_TRUE(r);
    EXPECT_EQ(Json::parse(r->body)["games"].size(), 10u);
    // One list is read through each server. Both must show all ten games, whichever server created
    // them.
    EXPECT_EQ(list("pa")["games"].size(), 10u);
}

TEST(ServerSocial, FixtureAndPictures) {
    mpserver::SocialFixture fixture{{"100001", "Sam", false}, {{"100002", "Ada", true}, {"100004", "Cleo", false}}};
    // The social pages do not need a store, but a RunningServer cannot be made without one, so an
    // empty SQLite file serves.
    auto dir = servertest::makeTempDir("mp-social");
    mpserver::SqliteStore store((dir / "g.db").string());
    mpserver::ServerSettings settings;
    settings.saltWord = kWord;
    RunningServer server(store, settings, fixture);
    auto c = server.client();
    // The user's own reply holds id and name only; the installed flag is sent just for friends.
    EXPECT_EQ(Json::parse(c.Get("/social/me")->body), (Json{{"id", "100001"}, {"name", "Sam"}}));
    auto friends = Json::parse(c.Get("/social/friends")->body);
    ASSERT_EQ(friends["data"].size(), 2u);
    EXPECT_EQ(friends["data"][0], (Json{{"id", "100002"}, {"name", "Ada"}, {"installed", true}}));
    EXPECT_EQ(friends["data"][1]["installed"], false);
    struct Case {
        const char* path;
        int status;
        // Expected width and height in pixels: 200 for the large type and 50 for the small one.
        // Rows that expect an error leave it at 0, and it is not read.
        int side;
    };
    // Friends and the user both have a picture. An id that is not in the fixture gives 404, and so
    // does one with an encoded slash in it.
    for (const Case& k : {Case{"/pictures/100002/picture?type=large", 200, 200}, Case{"/pictures/100001/picture?type=small", 200, 50},
                          Case{"/pictures/999/picture?type=small", 404, 0}, Case{"/pictures/VXabc/picture", 404, 0},
                          Case{"/pictures/..%2F100002/picture", 404, 0}}) {
        auto r = c.Get(k.path);
        ASSERT_TRUE(r) << k.path;
        EXPECT_EQ(r->status, k.status) << k.path;
        if (k.status != 200) continue;
        // A PNG starts with 8 signature bytes, then the header chunk's 4 bytes of length and 4 of
        // type. Width follows at byte 16 and height at byte 20, so 24 bytes are needed for the
        // reads below.
        ASSERT_GE(r->body.size(), 24u);
        EXPECT_EQ(r->body.substr(0, 8), "\x89PNG\r\n\x1a\n");
        auto be32 = [&](std::size_t at) {
            // PNG numbers are stored with the highest byte first. The casts matter because char
            // may be signed: 200 is stored as 0, 0, 0, 200, and a signed last byte would read as
            // -56.
            return (static_cast<unsigned char>(r->body[at]) << 24) | (static_cast<unsigned char>(r->body[at + 1]) << 16) |
                   (static_cast<unsigned char>(r->body[at + 2]) << 8) | static_cast<unsigned char>(r->body[at + 3]);
        };
        EXPECT_EQ(be32(16), k.side);
        EXPECT_EQ(be32(20), k.side);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
