/*
 * Answers the HTTP requests of two-player games with small JSON replies, keeping the games in a
 * Store. mount() builds a table of routes; a handler there takes its fields in a fixed order,
 * checks their form, checks the salt where the route asks for one, and only then turns to the
 * store. The salt is a hash of the game's id and a configured word, so it is worked out anew for
 * each check and not stored. Handlers run on the server's worker threads and share the store, the
 * settings and the time of the last expiry. They hold a pointer to the GameServer, which must
 * therefore live as long as the HTTP server serves.
 */
#include "GameServer.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/socket.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace mpserver {

// Accepts 1 to 64 ASCII letters, digits, underscores or hyphens. The ranges are spelled out so
// that the result does not depend on the locale.
bool validId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

namespace {

// At least one and at most maxLen characters, with no sign or space. The length limit is what lets
// callers convert the text without overflow.
bool digits(std::string_view text, std::size_t maxLen) {
    if (text.empty() || text.size() > maxLen) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// Accepts exactly five comma-separated triples: 1 to 4 digits, one digit from 0 to 4, then 1 to 3
// digits. 1:4:12 is a good triple, 1:5:12 is not. A trailing comma fails, since the empty piece
// after it has no colon.
bool validVexlos(std::string_view vexlos) {
    int refs = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = vexlos.find(',', start);
        std::string_view ref = vexlos.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::size_t a = ref.find(':');
        std::size_t b = a == std::string_view::npos ? a : ref.find(':', a + 1);
        if (b == std::string_view::npos) return false;
        // Further colons stay in the last part, where digits() refuses them, so a triple has
        // exactly two.
        if (!digits(ref.substr(0, a), 4) || !digits(ref.substr(a + 1, b - a - 1), 1) || !digits(ref.substr(b + 1), 3))
            return false;
        // The middle part is known to be a single digit here, so comparing one character is
        // enough.
        if (ref[a + 1] > '4') return false;
        // Stops at the sixth triple, however long the text is.
        if (++refs > 5) return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return refs == 5;
}

// Reads a number from 0 to max and leaves value untouched on failure. With max 60, "60" goes 0, 6,
// 60 and passes, while "61" is refused. Three digits at most keep v below 1000; leading zeros are
// allowed.
bool validSmallInt(std::string_view text, int max, int& value) {
    if (!digits(text, 3)) return false;
    int v = 0;
    for (char c : text) v = v * 10 + (c - '0');
    if (v > max) return false;
    value = v;
    return true;
}

// The SHA-256 of the id followed by the word, as 64 lower-case hex characters. A client must build
// it in the same order and case, because sameSalt compares the characters as they are.
std::string saltFor(std::string_view gameID, std::string_view word) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int len = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
    EVP_DigestUpdate(ctx, gameID.data(), gameID.size());
    EVP_DigestUpdate(ctx, word.data(), word.size());
    EVP_DigestFinal_ex(ctx, digest.data(), &len);
    EVP_MD_CTX_free(ctx);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // The high half of the byte comes first: 0xa7 becomes "a7".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

bool sameSalt(std::string_view given, std::string_view expected) {
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the lengths must agree
    // first. Its running time does not depend on where the contents differ.
    if (given.size() != expected.size()) return false;
    return CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

// Binds without serving yet: the caller still has to run listen_after_bind. Returns the bound
// port, which for port 0 is the one the system chose, or -1 on failure.
int bindServer(httplib::Server& http, const std::string& host, int port) {
    // Shared because the callback stays stored in the server after this function returns; a
    // reference to a local would dangle.
    auto listening = std::make_shared<int>(-1);
    http.set_socket_options([listening](socket_t sock) {
        // This callback replaces the library's default one, so address reuse has to be set here.
        // Without it, a restart could fail to bind while old connections are still in TIME_WAIT.
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *listening = sock;
    });
    int bound = port == 0 ? http.bind_to_any_port(host) : (http.bind_to_port(host, port) ? port : -1);
    // Listening again on a listening socket only deepens its queue.
    if (bound >= 0 && *listening >= 0) ::listen(*listening, SOMAXCONN);
    return bound;
}

namespace {

using httplib::Request;
using httplib::Response;

void reply(Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void refuse(Response& res, int status, const char* why) { reply(res, status, {{"error", why}}); }

// The named fields, each present exactly once; fills out in order. False (with the reply set) otherwise.
bool fields(const Request& req, Response& res, std::initializer_list<const char*> names,
            std::vector<std::string>& out) {
    out.clear();
    for (const char* name : names) {
        // A repeated field is refused as well as a missing one, so there is no question of which
        // value counts.
        if (req.get_param_value_count(name) != 1) {
            refuse(res, 400, "missing or repeated field");
            return false;
        }
        // The values keep the order of names. Handlers read them by index, so changing a name list
        // means changing the indexes below it.
        out.push_back(req.get_param_value(name));
    }
    return true;
}

}  // namespace

GameServer::GameServer(Store& store, ServerSettings settings) : store_(store), settings_(std::move(settings)) {
    // A clock given in the settings is kept. The default counts whole seconds since the epoch, the
    // unit in which creation times and the game lifetime are handled.
    if (!settings_.now)
        settings_.now = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
}

void GameServer::expireNow() {
    std::int64_t now = settings_.now();
    // If two threads both read 100 while now is 101, one swaps in 101 and goes on; the other's
    // exchange fails and it returns without touching the store.
    std::int64_t last = lastExpiry_.load();
    // At most once a second across threads.
    if (now == last || !lastExpiry_.compare_exchange_strong(last, now)) return;
    store_.expire(now - settings_.gameLifetimeSeconds);
}

void GameServer::mount(httplib::Server& http) {
    // The library itself answers a larger body with 413, before a handler sees it.
    http.set_payload_max_length(settings_.maxBodyBytes);

    struct Route {
        const char* path;
        bool post;
        std::function<void(const Request&, Response&)> handle;
    };
    // Sends the 403 itself, so a handler only has to return on false. Handlers capture it by copy,
    // since this local is gone once mount() returns.
    auto checkSalt = [this](const std::string& gameID, const std::string& salt, Response& res) {
        if (!sameSalt(salt, saltFor(gameID, settings_.saltWord))) {
            refuse(res, 403, "bad salt");
            return false;
        }
        return true;
    };
    std::vector<Route> routes = {
        {"/create", true,
         [this, checkSalt](const Request& req, Response& res) {
             std::vector<std::string> v;
             if (!fields(req, res, {"gameID", "playerID1", "playerID2", "vexlos", "salt"}, v)) return;
             if (!validId(v[0]) || !validId(v[1]) || !validId(v[2])) return refuse(res, 400, "bad id");
             if (!validVexlos(v[3])) return refuse(res, 400, "bad match list");
             // Comes after the checks of form, so a malformed request gets 400 whatever its salt.
             if (!checkSalt(v[0], v[4], res)) return;
             if (v[1] == v[2]) return refuse(res, 400, "same player twice");
             // Runs before the create, so that games past their lifetime can be dropped before the
             // limits are applied.
             expireNow();
             GameRecord g;
             g.gameID = v[0];
             g.playerID1 = v[1];
             g.playerID2 = v[2];
             g.vexlos = v[3];
             g.created = settings_.now();
             switch (store_.create(g, settings_.limits)) {
             case CreateOutcome::Created: return reply(res, 200, {{"ok", true}});
             case CreateOutcome::Duplicate: return refuse(res, 409, "game exists");
             case CreateOutcome::PlayerFull: return refuse(res, 429, "too many games for a player");
             case CreateOutcome::ServerFull: return refuse(res, 503, "too many games");
             }
         }},
        {"/accept", true,
         [this, checkSalt](const Request& req, Response& res) {
             std::vector<std::string> v;
             if (!fields(req, res, {"gameID", "playerID", "playerReady", "salt"}, v)) return;
             if (!validId(v[0]) || !validId(v[1])) return refuse(res, 400, "bad id");
             if (v[2] != "true" && v[2] != "false") return refuse(res, 400, "bad playerReady");
             if (!checkSalt(v[0], v[3], res)) return;
             auto game = store_.find(v[0]);
             // An unknown or finished game: a reply without a match list, which the client drops.
             if (!game) return reply(res, 200, nlohmann::json::object());
             if (game->playerID1 != v[1] && game->playerID2 != v[1]) return refuse(res, 403, "not a player");
             // Another thread may finish the game after find() returned it, so a false here gets
             // the same reply as an unknown game.
             if (!store_.setPresent(v[0], v[1], v[2] == "true")) return reply(res, 200, nlohmann::json::object());
             reply(res, 200, {{"vexlos", game->vexlos}});
         }},
        {"/ready", false,
         [this, checkSalt](const Request& req, Response& res) {
             std::vector<std::string> v;
             if (!fields(req, res, {"gameID", "salt"}, v)) return;
             if (!validId(v[0])) return refuse(res, 400, "bad id");
             if (!checkSalt(v[0], v[1], res)) return;
             auto game = store_.find(v[0]);
             // An unknown game is reported as not ready rather than as an error. The test of game
             // comes first because the fields may be read only when there is a record.
             reply(res, 200, {{"gameReady", game && game->present1 && game->present2}});
         }},
        {"/progress", false,
         [this](const Request& req, Response& res) {
             std::vector<std::string> v;
             if (!fields(req, res, {"gameID", "playerID"}, v)) return;
             if (!validId(v[0]) || !validId(v[1])) return refuse(res, 400, "bad id");
             auto game = store_.find(v[0]);
             if (!game) return reply(res, 200, nlohmann::json::object());
             // Each player is told the other's progress: with round1 at 3 and round2 at 2, the
             // first player gets 2 and the second gets 3.
             if (game->playerID1 == v[1]) return reply(res, 200, {{"round", game->round2}, {"score", game->score2}});
             if (game->playerID2 == v[1]) return reply(res, 200, {{"round", game->round1}, {"score", game->score1}});
             refuse(res, 403, "not a player");
         }},
        {"/update", true,
         [this, checkSalt](const Request& req, Response& res) {
             std::vector<std::string> v;
             if (!fields(req, res, {"gameID", "playerID", "round", "score", "salt"}, v)) return;
             if (!validId(v[0]) || !validId(v[1])) return refuse(res, 400, "bad id");
             int round = 0, score = 0;
             // Rounds run from 0 to 5 and scores from 0 to 60, both ends included.
             if (!validSmallInt(v[2], 5, round) || !validSmallInt(v[3], 60, score))
                 return refuse(res, 400, "bad round or score");
             if (!checkSalt(v[0], v[4], res)) return;
             auto game = store_.find(v[0]);
             if (!game) return reply(res, 200, {{"ok", false}});
             if (game->playerID1 != v[1] && game->playerID2 != v[1]) return refuse(res, 403, "not a player");
             // The store's answer is passed on as ok, so an update that was not stored still comes
             // back with status 200.
             reply(res, 200, {{"ok", store_.setProgress(v[0], v[1], round, score)}});
         }},
        {"/list", false,
         [this](const Request& req, Response& res) {
             std::vector<std::string> v;
             if (!fields(req, res, {"playerID"}, v)) return;
             if (!validId(v[0])) return refuse(res, 400, "bad id");
             expireNow();
             // Made an array from the start so that a player without games gets [] and not null.
             auto games = nlohmann::json::array();
             for (const auto& g : store_.list(v[0], settings_.listCap))
                 games.push_back({{"gameID", g.gameID}, {"playerID1", g.playerID1}, {"playerID2", g.playerID2}});
             reply(res, 200, {{"games", std::move(games)}});
         }},
        {"/finished", true,
         [this, checkSalt](const Request& req, Response& res) {
             std::vector<std::string> v;
             if (!fields(req, res, {"gameID", "salt"}, v)) return;
             if (!validId(v[0])) return refuse(res, 400, "bad id");
             if (!checkSalt(v[0], v[1], res)) return;
             // The reply does not depend on whether the game was known; only an exception from the
             // store changes it, to a 500.
             store_.finish(v[0]);
             reply(res, 200, {{"ok", true}});
         }},
    };

    for (auto& route : routes) {
        auto wrong = [allow = route.post ? "POST" : "GET"](const Request&, Response& res) {
            res.set_header("Allow", allow);
            refuse(res, 405, "method not allowed");
        };
        // Copies the handler, because routes is destroyed when mount() returns while the server
        // goes on calling it. An exception from the handler becomes a JSON 500 in the same shape
        // as the other refusals.
        auto guarded = [handle = route.handle](const Request& req, Response& res) {
            try {
                handle(req, res);
            } catch (const std::exception&) {
                refuse(res, 500, "storage failed");
            }
        };
        if (route.post) {
            http.Post(route.path, guarded);
            http.Get(route.path, wrong);
        } else {
            http.Get(route.path, guarded);
            http.Post(route.path, wrong);
        }
        // Registered so that a known path with the wrong method gets 405 and an Allow header; left
        // out, the library would answer 404.
        http.Put(route.path, wrong);
        http.Delete(route.path, wrong);
        http.Patch(route.path, wrong);
        http.Options(route.path, wrong);
    }
}

}  // namespace mpserver
