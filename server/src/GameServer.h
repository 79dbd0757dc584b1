#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Store.h"

namespace httplib {
class Server;
}

namespace mpserver {

struct ServerSettings {
    // The word the client hashes with each game id. Not authentication: it ships in the client.
    std::string saltWord;
    StoreLimits limits;
    std::size_t listCap = 100;
    std::int64_t gameLifetimeSeconds = 24 * 3600;
    std::size_t maxBodyBytes = 8 * 1024;
    // Seconds since the epoch; tests move it to age games.
    std::function<std::int64_t()> now;
};

// Field checks shared by the handlers (and the tests).
bool validId(std::string_view id);           // [0-9A-Za-z_-]{1,64}
bool validVexlos(std::string_view vexlos);   // five "pack:round:level" references joined by ","
bool validSmallInt(std::string_view text, int max, int& value);  // 0..max, digits only
std::string saltFor(std::string_view gameID, std::string_view word);  // sha256 hex of id + word
bool sameSalt(std::string_view given, std::string_view expected);      // constant time for equal lengths

// Binds the server to host:port (0: a free port) with a listen queue deep enough for many
// clients connecting at once (the library's own is five). The port bound, or -1.
int bindServer(httplib::Server& http, const std::string& host, int port);

// The match protocol on an httplib server: /create /accept /ready /progress /update /list
// /finished, with every field checked before it reaches the store.
class GameServer {
public:
    GameServer(Store& store, ServerSettings settings);
    void mount(httplib::Server& http);

private:
    void expireNow();
    Store& store_;
    ServerSettings settings_;
    std::atomic<std::int64_t> lastExpiry_{0};
};

}  // namespace mpserver
