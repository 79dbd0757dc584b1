// Load on loopback: concurrent clients each running whole matches (create, both accept, ready,
// updates, progress, finished, lists) against the server on SQLite in a temporary folder, or
// with --static URL the same number of clients fetching one file from another local server, for
// comparison. Bounded in clients, time and requests; loopback addresses only.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "SqliteStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// One of these belongs to each client thread, so requests are counted without locks. main adds
// them up after the threads have been joined.
struct Tally {
    std::vector<double> latenciesMs;
    long requests = 0, errors = 0, matches = 0, lost = 0;
    std::map<std::string, long> errorsByStatus;  // a status, or the transport error
};

// The word is handed to the server's settings and to saltFor here, so both sides work out the same
// salt for a game.
constexpr const char* kWord = "benchword";
// This has to pass the server's validVexlos: five comma-separated triples, the middle number of
// each from 0 to 4. The reply to /accept is compared with it character for character.
const std::string kList = "3:0:5,1:4:12,0:2:8,12:3:0,2:1:1";

// One timed request; false on a transport error or a status other than 200.
template <class Send>
bool timed(Tally& t, Send send, std::string* body = nullptr, const char* what = "") {
    // Only the call itself lies between the two clock readings. Failed requests add a latency too,
    // so a timeout shows up in the percentiles.
    auto start = Clock::now();
    auto res = send();
    t.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    ++t.requests;
    // res converts to false on a transport error, so the status is read only when a reply came.
    bool ok = res && res->status == 200;
    if (!ok) {
        ++t.errors;
        ++t.errorsByStatus[res ? "status " + std::to_string(res->status) : httplib::to_string(res.error()) + (t.requests == 1 ? " (first request)" : "")];
    }
    // body is written only on success. A caller that reuses a string must clear it first, or it
    // would judge the previous reply.
    if (ok && body) *body = res->body;
    return ok;
}

bool listed(const std::string& body, const std::string& id) {
    // With exceptions turned off, a body that is not JSON gives a discarded value, which fails
    // is_object and counts as not listed.
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("games") || !j["games"].is_array()) return false;
    for (const auto& g : j["games"])
        if (g.value("gameID", "") == id) return true;
    return false;
}

// Runs one client's matches one after another on a single kept-alive connection. The time and
// request limits are tested between matches only, so a match that has begun runs to its end: 12
// requests, which can take the count up to 11 past maxRequests.
void matches(int client, const std::string& host, int port, Clock::time_point end, long maxRequests, Tally& t) {
    httplib::Client c(host, port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_connection_timeout(5, 0);
    c.set_read_timeout(10, 0);
    const std::string a = "pa" + std::to_string(client), b = "pb" + std::to_string(client);
    for (long n = 0; Clock::now() < end && t.requests < maxRequests; ++n) {
        // The client number and the loop counter make each id differ within a run: client 3 uses
        // c3-0, then c3-1. The salt is worked out here, outside the timed call.
        const std::string g = "c" + std::to_string(client) + "-" + std::to_string(n);
        const std::string salt = mpserver::saltFor(g, kWord);
        if (!timed(t, [&] {
                return c.Post("/create", httplib::Params{{"gameID", g}, {"playerID1", a}, {"playerID2", b},
                                                         {"vexlos", kList}, {"salt", salt}});
            }))
            continue;
        // Counted only once /create has succeeded. A refused create is an error but neither a
        // match nor a lost game, and the next turn takes a new id.
        ++t.matches;
        // Turns false when a reply contradicts the state the game should be in. Replies to /update
        // and /finished are counted as requests or errors but do not touch it directly.
        bool whole = true;
        for (const auto& p : {a, b}) {
            std::string body;
            timed(t, [&] {
                return c.Post("/accept", httplib::Params{{"gameID", g}, {"playerID", p}, {"playerReady", "true"}, {"salt", salt}});
            }, &body);
            auto j = nlohmann::json::parse(body, nullptr, false);
            if (!j.is_object() || j.value("vexlos", "") != kList) whole = false;
        }
        std::string body;
        timed(t, [&] { return c.Get("/ready", httplib::Params{{"gameID", g}, {"salt", salt}}, {}); }, &body);
        // Compared as raw text, so it relies on the server writing compact JSON with this single
        // key. Both players have accepted by now, hence true.
        if (body != R"({"gameReady":true})") whole = false;
        for (int round = 1; round <= 5; ++round)
            timed(t, [&] {
                // Odd rounds go to the first player and even ones to the second: a reports 1, 3
                // and 5, b reports 2 and 4.
                return c.Post("/update", httplib::Params{{"gameID", g}, {"playerID", round % 2 ? a : b},
                                                         {"round", std::to_string(round)}, {"score", "30"}, {"salt", salt}});
            });
        body.clear();
        timed(t, [&] { return c.Get("/list", httplib::Params{{"playerID", b}}, {}); }, &body);
        if (!listed(body, g)) whole = false;
        timed(t, [&] { return c.Post("/finished", httplib::Params{{"gameID", g}, {"salt", salt}}); });
        // Without this, a failed request would leave b's list in place, which still names the
        // game, and the match would count as lost.
        body.clear();
        timed(t, [&] { return c.Get("/list", httplib::Params{{"playerID", a}}, {}); }, &body);
        if (listed(body, g)) whole = false;
        if (!whole) ++t.lost;
    }
}

// The same connection settings and limits as matches(), so that the two kinds of run compare.
// Matches and lost games stay at zero here.
void fetches(const std::string& host, int port, const std::string& path, Clock::time_point end, long maxRequests,
             Tally& t) {
    httplib::Client c(host, port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_connection_timeout(5, 0);
    c.set_read_timeout(10, 0);
    while (Clock::now() < end && t.requests < maxRequests) timed(t, [&] { return c.Get(path); });
}

// An exact match on three spellings; no name is looked up.
bool loopback(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "::1"; }

}  // namespace

int main(int argc, char** argv) {
    int clients = 200;
    double seconds = 60;
    long maxRequestsPerClient = 2'000'000;
    std::string staticUrl;
    // Arguments are read as pairs of name and value, so a last one without a partner is not looked
    // at.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--clients") clients = std::atoi(argv[i + 1]);
        else if (arg == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (arg == "--static") staticUrl = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: bench_server_load [--clients N] [--seconds S] [--static http://127.0.0.1:PORT/file]\n");
            return 2;
        }
    }
    // atoi gives 0 for text that is not a number, which becomes one client here. The seconds are
    // held to their range in the same way.
    clients = std::clamp(clients, 1, 1000);
    seconds = std::clamp(seconds, 0.5, 300.0);

    std::string host = "127.0.0.1", path;
    int port = 0;
    std::unique_ptr<mpserver::SqliteStore> store;
    std::unique_ptr<mpserver::GameServer> game;
    httplib::Server http;
    std::thread serverThread;
    std::filesystem::path dir;
    if (!staticUrl.empty()) {
        // http://HOST:PORT/PATH, loopback only.
        auto rest = staticUrl.rfind("http://", 0) == 0 ? staticUrl.substr(7) : "";
        auto slash = rest.find('/');
        auto hostPort = rest.substr(0, slash);
        path = slash == std::string::npos ? "/" : rest.substr(slash);
        auto colon = hostPort.rfind(':');
        host = hostPort.substr(0, colon);
        port = colon == std::string::npos ? 80 : std::atoi(hostPort.c_str() + colon + 1);
        if (!loopback(host)) {
            std::fprintf(stderr, "bench_server_load: loopback addresses only\n");
            return 2;
        }
    } else {
        dir = std::filesystem::temp_directory_path() / ("bench-load-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        store = std::make_unique<mpserver::SqliteStore>((dir / "games.db").string());
        mpserver::ServerSettings settings;
        settings.saltWord = kWord;
        settings.limits.maxGames = 1'000'000;
        game = std::make_unique<mpserver::GameServer>(*store, settings);
        game->mount(http);
        http.set_tcp_nodelay(true);
        http.set_keep_alive_max_count(100000);
        // A worker of the library's pool stays with a connection while it is kept alive, so there
        // must be at least one per client or some clients would wait for others to leave. The
        // server takes ownership of the pool.
        http.new_task_queue = [clients] { return new httplib::ThreadPool(static_cast<std::size_t>(clients) + 8); };
        // Port 0 asks the system for a free port, and the one it gave is returned for the clients
        // to use.
        port = mpserver::bindServer(http, "127.0.0.1", 0);
        serverThread = std::thread([&] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Sized before any thread starts: the threads hold references to the elements, which growing
    // the vector would move.
    std::vector<Tally> tallies(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    auto start = Clock::now();
    // One deadline shared by all clients, fixed before the first thread starts.
    auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] {
            if (staticUrl.empty())
                matches(i, host, port, end, maxRequestsPerClient, tallies[static_cast<std::size_t>(i)]);
            else
                fetches(host, port, path, end, maxRequestsPerClient, tallies[static_cast<std::size_t>(i)]);
        });
    for (auto& t : threads) t.join();
    // Measured after the joins, so it includes the matches that were finishing past the deadline,
    // and the rate is worked out over the time really used.
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    Tally all;
    for (auto& t : tallies) {
        all.requests += t.requests;
        all.errors += t.errors;
        all.matches += t.matches;
        all.lost += t.lost;
        for (auto [status, n] : t.errorsByStatus) all.errorsByStatus[status] += n;
        all.latenciesMs.insert(all.latenciesMs.end(), t.latenciesMs.begin(), t.latenciesMs.end());
    }
    // pct() and the maximum both read by position and need ascending order.
    std::sort(all.latenciesMs.begin(), all.latenciesMs.end());
    auto pct = [&](double p) {
        if (all.latenciesMs.empty()) return 0.0;
        // The position is the share of the count, rounded down: with 1000 latencies p99 reads
        // index 990. The min keeps the index inside the vector.
        return all.latenciesMs[std::min(all.latenciesMs.size() - 1, static_cast<std::size_t>(p * all.latenciesMs.size()))];
    };
    std::printf("%s: %d clients, %.1f s\n", staticUrl.empty() ? "multiplayer server (SQLite)" : staticUrl.c_str(), clients,
                elapsed);
    std::printf("requests %ld  (%.0f per second)  errors %ld\n", all.requests, all.requests / elapsed, all.errors);
    std::printf("latency ms  p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", pct(0.5), pct(0.9), pct(0.99),
                all.latenciesMs.empty() ? 0.0 : all.latenciesMs.back());
    for (auto [status, n] : all.errorsByStatus) std::printf("  errors: %s: %ld\n", status.c_str(), n);
    if (staticUrl.empty()) std::printf("matches %ld  games lost %ld\n", all.matches, all.lost);

    if (staticUrl.empty()) {
        // The order matters: the server stops and its thread ends before the game its handlers use
        // is destroyed, then the store the game works on, and last the folder holding the
        // database.
        http.stop();
        serverThread.join();
        game.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }
    // Only lost games make the run fail. Request errors are printed but leave the exit status at
    // 0.
    return all.lost == 0 ? 0 : 1;
}
