// The multiplayer server: the match protocol, the desktop social network's fixture and the
// picture host, on one loopback port by default.
#include <httplib.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "GameServer.h"
#include "Social.h"
#include "SqliteStore.h"
#ifdef MP_HAVE_POSTGRES
#include "PgStore.h"
#endif

namespace {

void usage() {
    std::cerr << "usage: multiplayer-server [--bind ADDR] [--port N] [--db sqlite:FILE|postgres:CONNINFO]\n"
                 "         [--salt-file FILE] [--fixture FILE] [--threads N] [--max-games N]\n"
                 "         [--max-games-per-player N] [--lifetime-hours N]\n"
                 "The salt word is the build's unless --salt-file or MP_SALT_WORD gives another.\n";
}

// Accepts 1 to 64 characters from a to z; a space, digit or capital fails the whole word.
bool goodWord(const std::string& word) {
    if (word.empty() || word.size() > 64) return false;
    for (char c : word)
        if (c < 'a' || c > 'z') return false;
    return true;
}

}  // namespace

// Reads the options, opens the store, mounts the routes and binds the port, then serves until a
// signal arrives. Exit status 2 means a bad command line or setting, 1 a failure to start and 0 a
// normal stop.
int main(int argc, char** argv) {
    std::string bind = "127.0.0.1";
    int port = 8650;
    std::string db = "sqlite:multiplayer.db";
    std::string saltFile;
    std::string fixture = MP_DEFAULT_FIXTURE;
    int threads = 64;
    mpserver::ServerSettings settings;
    settings.saltWord = MP_DEFAULT_SALT_WORD;
    // An empty variable counts as unset. The salt file is read after the options, so its word
    // replaces this one.
    if (const char* env = std::getenv("MP_SALT_WORD"); env && *env) settings.saltWord = env;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on to the value, so the loop continues with the next option: for --port 0 at
        // index 1 it returns argument 2, and the loop resumes at 3. A missing value ends the
        // program.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        try {
            if (arg == "--bind") bind = value();
            else if (arg == "--port") port = std::stoi(value());
            else if (arg == "--db") db = value();
            else if (arg == "--salt-file") saltFile = value();
            else if (arg == "--fixture") fixture = value();
            else if (arg == "--threads") threads = std::stoi(value());
            else if (arg == "--max-games") settings.limits.maxGames = std::stoul(value());
            else if (arg == "--max-games-per-player") settings.limits.maxGamesPerPlayer = std::stoul(value());
            else if (arg == "--lifetime-hours") settings.gameLifetimeSeconds = std::stol(value()) * 3600;
            else {
                usage();
                return 2;
            }
        } catch (const std::exception&) {
            // Reached when a number does not parse or does not fit its type.
            usage();
            return 2;
        }
    }
    if (!saltFile.empty()) {
        std::ifstream in(saltFile);
        // Takes the first line alone. A carriage return left at its end would fail the check
        // below.
        std::getline(in, settings.saltWord);
    }
    if (!goodWord(settings.saltWord)) {
        std::cerr << "multiplayer-server: the salt word must be lower-case letters\n";
        return 2;
    }
    // Port 0 is allowed and asks for a free port, which is printed once bound.
    if (port < 0 || port > 65535 || threads < 1 || threads > 1024) {
        usage();
        return 2;
    }

    // SIGINT and SIGTERM stop the server from a waiting thread, not from a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it is set before any is started. A thread without it could
    // receive the signal and end the process by the default action.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::unique_ptr<mpserver::Store> store;
    try {
        // Searching backwards from position 0 tests just the start of the string. The prefix is
        // then cut off: sqlite:multiplayer.db leaves multiplayer.db.
        if (db.rfind("sqlite:", 0) == 0) {
            store = std::make_unique<mpserver::SqliteStore>(db.substr(7));
        } else if (db.rfind("postgres:", 0) == 0) {
#ifdef MP_HAVE_POSTGRES
            store = std::make_unique<mpserver::PgStore>(db.substr(9));
#else
            std::cerr << "multiplayer-server: built without PostgreSQL\n";
            return 2;
#endif
        } else {
            usage();
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "multiplayer-server: " << e.what() << "\n";
        return 1;
    }

    httplib::Server http;
    // The server takes ownership of the pool it gets from this function.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http.set_read_timeout(5, 0);
    http.set_tcp_nodelay(true);
    // A kept-alive connection occupies a worker thread, so an idle one is dropped after five
    // seconds to let waiting clients in.
    http.set_keep_alive_timeout(5);
    http.set_keep_alive_max_count(1000);
    // Method, path and status only: the query and body carry the salt.
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        if (res.status >= 400) std::fprintf(stderr, "%s %s -> %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });
    // Holds a reference to the store, which is declared earlier and therefore destroyed later.
    mpserver::GameServer game(*store, settings);
    game.mount(http);
    try {
        mpserver::mountSocial(http, mpserver::loadFixture(fixture));
    } catch (const std::exception& e) {
        std::cerr << "multiplayer-server: " << e.what() << "\n";
        return 1;
    }

    // Binding comes before the stopper starts: returning with an unjoined thread would terminate
    // the program.
    int bound = mpserver::bindServer(http, bind, port);
    if (bound < 0) {
        std::cerr << "multiplayer-server: cannot listen on " << bind << ":" << port << "\n";
        return 1;
    }
    std::thread stopper([&http, stopSignals] {
        int sig = 0;
        // Sleeps until one of the blocked signals is pending. Stopping the server makes
        // listen_after_bind return in the main thread.
        sigwait(&stopSignals, &sig);
        http.stop();
    });
    std::printf("listening on http://%s:%d/\n", bind.c_str(), bound);
    // Output to a pipe is buffered, so without the flush a program waiting for this line might not
    // see it.
    std::fflush(stdout);
    http.listen_after_bind();
    // Stopped by something else than a signal: wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // The stopper uses http by reference, so it has to finish before main's variables are
    // destroyed.
    stopper.join();
    return 0;
}
