#pragma once
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Signal.h"

// The app's client of the multiplayer server: seven requests, each reporting on one shared
// signal. Every request ends: a transport failure, a time-out or a status of 400 or above
// dispatches error_signal. A reply for a game that is no longer GameUUID feeds nothing.
class MultiplayerAPI {
public:
    // The current match; not saved.
    static inline std::string GameUUID;

    static void create_game(const std::string& opponentID, const std::string& vexlos);
    static void player_ready(bool value = false);
    static void check_ready();
    static void check_progress();
    static void update_progress(const std::string& the_round, const std::string& the_score);
    static void game_list();
    static void remove_game(const std::string& gameID);

    static inline platform::Signal<std::string> vexlo_signal;
    static inline platform::Signal<> ready_signal;
    static inline platform::Signal<int, int> update_signal;
    static inline platform::Signal<std::string> list_signal;
    static inline platform::Signal<> remove_signal;
    static inline platform::Signal<> error_signal;

    // The server's base address and the salt word: the build's unless set (tests point them at
    // a local server with a test word). Neither is ever shown or logged.
    static void configure(std::string baseAddress, std::string saltWord);
    static void resetConfiguration();
    // A request that has not ended by then fails.
    static inline double timeoutMs = 10000;
    // A longer reply fails.
    static constexpr std::size_t kMaxReplyBytes = 256 * 1024;

    // SHA-256 hex of gameID followed by the salt word.
    static std::string salt(const std::string& gameID);

    // Reply readers; none throws, whatever the text.
    static std::optional<std::string> readVexlos(const std::string& body);
    static bool readReady(const std::string& body);
    static std::optional<std::pair<int, int>> readProgress(const std::string& body);
};
