#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Store.h"

struct pg_conn;

namespace mpserver {

// PostgreSQL through libpq: a small pool of connections, so several server processes behind a
// load balancer can share one database. Every value goes in as a bound parameter.
class PgStore : public Store {
public:
    // Throws std::runtime_error when the database cannot be reached or set up.
    explicit PgStore(const std::string& conninfo, std::size_t connections = 4);
    ~PgStore() override;
    PgStore(const PgStore&) = delete;
    PgStore& operator=(const PgStore&) = delete;

    CreateOutcome create(const GameRecord& game, const StoreLimits& limits) override;
    std::optional<GameRecord> find(const std::string& gameID) override;
    bool setPresent(const std::string& gameID, const std::string& playerID, bool present) override;
    bool setProgress(const std::string& gameID, const std::string& playerID, int round, int score) override;
    void finish(const std::string& gameID) override;
    std::vector<GameRecord> list(const std::string& playerID, std::size_t cap) override;
    std::size_t expire(std::int64_t createdBefore) override;

private:
    friend class PgLease;
    pg_conn* take();
    void give(pg_conn* conn);

    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<pg_conn*> idle_;
    std::vector<pg_conn*> all_;
};

}  // namespace mpserver
