#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mpserver {

// One match between two players, as stored.
struct GameRecord {
    std::string gameID;
    std::string playerID1;  // the creator
    std::string playerID2;
    std::string vexlos;
    bool present1 = false;
    bool present2 = false;
    int round1 = 0, score1 = 0;
    int round2 = 0, score2 = 0;
    std::int64_t created = 0;  // seconds since the epoch
};

enum class CreateOutcome { Created, Duplicate, PlayerFull, ServerFull };

struct StoreLimits {
    std::size_t maxGames = 100000;       // live games in all
    std::size_t maxGamesPerPlayer = 50;  // live games a player takes part in, either role
};

// Where matches live. Every call is safe from several server threads at once, and with the
// PostgreSQL engine from several server processes sharing one database. A finished game stays
// as a tombstone until it expires, so its id cannot be created again meanwhile.
class Store {
public:
    virtual ~Store() = default;

    // Adds a live game unless its id is taken or a limit is reached (checked atomically).
    virtual CreateOutcome create(const GameRecord& game, const StoreLimits& limits) = 0;
    // The live game under id, if any.
    virtual std::optional<GameRecord> find(const std::string& gameID) = 0;
    // False when there is no live game under id with that player.
    virtual bool setPresent(const std::string& gameID, const std::string& playerID, bool present) = 0;
    virtual bool setProgress(const std::string& gameID, const std::string& playerID, int round, int score) = 0;
    // Ends a live game; harmless on an unknown or finished one.
    virtual void finish(const std::string& gameID) = 0;
    // The player's live games, newest first, at most cap.
    virtual std::vector<GameRecord> list(const std::string& playerID, std::size_t cap) = 0;
    // Removes every game (live or finished) created before the given time; answers how many.
    virtual std::size_t expire(std::int64_t createdBefore) = 0;
};

}  // namespace mpserver
