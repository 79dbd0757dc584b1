#pragma once
#include <memory>
#include <condition_variable>
#include <mutex>
#include <vector>
#include <string>

#include "Store.h"

struct sqlite3;

namespace mpserver {

// One SQLite file in WAL mode: one writing connection behind a mutex (writes serialise in SQLite
// anyway) and a few reading ones, which WAL lets run beside the writer.
class SqliteStore : public Store {
public:
    // Throws std::runtime_error when the file cannot be opened or set up.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    CreateOutcome create(const GameRecord& game, const StoreLimits& limits) override;
    std::optional<GameRecord> find(const std::string& gameID) override;
    bool setPresent(const std::string& gameID, const std::string& playerID, bool present) override;
    bool setProgress(const std::string& gameID, const std::string& playerID, int round, int score) override;
    void finish(const std::string& gameID) override;
    std::vector<GameRecord> list(const std::string& playerID, std::size_t cap) override;
    std::size_t expire(std::int64_t createdBefore) override;

private:
    void exec(const char* sql);
    sqlite3* takeReader();
    void giveReader(sqlite3* reader);
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::mutex readersMutex_;
    std::condition_variable readerFree_;
    std::vector<sqlite3*> idleReaders_;
    std::vector<sqlite3*> readers_;
};

}  // namespace mpserver
