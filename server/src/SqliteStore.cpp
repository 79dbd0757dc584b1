/*
 * Keeps matches in one SQLite file, with writes and reads on separate connections. Writing calls
 * hold mutex_ for their whole length and share db_; find and list lease one of four read-only
 * connections and wait when all are out. Both paths run their SQL through Statement, which turns
 * preparation and stepping errors into exceptions and finalises itself. The connections are opened
 * without SQLite's own locking, so the mutex and the leases are what keep two threads off the same
 * one.
 */
#include "SqliteStore.h"

#include <sqlite3.h>

#include <functional>
#include <stdexcept>
#include <utility>

namespace mpserver {

namespace {

// One prepared statement, finalised on every path out; values only ever go in as bound parameters.
class Statement {
public:
    // If preparation fails, SQLite leaves stmt_ null, so nothing leaks although the destructor
    // does not run.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameter numbers start at 1, while the column numbers below start at 0. SQLITE_TRANSIENT
    // makes SQLite copy the text, so the caller's string need not outlive the call.
    Statement& bind(int i, const std::string& text) {
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, std::int64_t value) {
        sqlite3_bind_int64(stmt_, i, value);
        return *this;
    }
    // True while a row is there.
    bool step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // A lock still held by another connection after the busy timeout ends up here too.
        throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(db_));
    }
    std::string text(int col) const {
        // The text is fetched before its length because fetching may convert the value and change
        // its byte count. SQL NULL reads as an empty string.
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The order is tied to the column numbers in readGame.
constexpr const char* kColumns =
    "game_id, player1, player2, vexlos, present1, present2, round1, score1, round2, score2, created";

GameRecord readGame(const Statement& s) {
    GameRecord g;
    g.gameID = s.text(0);
    g.playerID1 = s.text(1);
    g.playerID2 = s.text(2);
    g.vexlos = s.text(3);
    g.present1 = s.integer(4) != 0;
    g.present2 = s.integer(5) != 0;
    g.round1 = static_cast<int>(s.integer(6));
    g.score1 = static_cast<int>(s.integer(7));
    g.round2 = static_cast<int>(s.integer(8));
    g.score2 = static_cast<int>(s.integer(9));
    g.created = s.integer(10);
    return g;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails; it carries the message and
        // still has to be closed. Closing a null handle does nothing.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    try {
        // Waits up to five seconds for another connection's lock before reporting an error.
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        // In WAL mode this skips the sync at each commit: a power cut may lose the latest commits
        // but does not corrupt the file.
        exec("PRAGMA synchronous=NORMAL");
        exec("CREATE TABLE IF NOT EXISTS games ("
             " game_id TEXT PRIMARY KEY, player1 TEXT NOT NULL, player2 TEXT NOT NULL, vexlos TEXT NOT NULL,"
             " present1 INTEGER NOT NULL DEFAULT 0, present2 INTEGER NOT NULL DEFAULT 0,"
             " round1 INTEGER NOT NULL DEFAULT 0, score1 INTEGER NOT NULL DEFAULT 0,"
             " round2 INTEGER NOT NULL DEFAULT 0, score2 INTEGER NOT NULL DEFAULT 0,"
             " finished INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL)");
        exec("CREATE INDEX IF NOT EXISTS games_player1 ON games(player1, finished)");
        exec("CREATE INDEX IF NOT EXISTS games_player2 ON games(player2, finished)");
        exec("CREATE INDEX IF NOT EXISTS games_created ON games(created)");
        // The readers come last because a read-only connection can create neither the file nor the
        // table.
        for (int i = 0; i < 4; ++i) {
            sqlite3* reader = nullptr;
            if (sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
                sqlite3_close(reader);
                throw std::runtime_error("cannot open " + path + " for reading");
            }
            sqlite3_busy_timeout(reader, 5000);
            readers_.push_back(reader);
            idleReaders_.push_back(reader);
        }
    } catch (...) {
        // The destructor does not run when the constructor throws. A reader that failed to open
        // was closed before it reached readers_, so none is closed twice.
        for (auto* r : readers_) sqlite3_close(r);
        sqlite3_close(db_);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    // Closes the readers first. The writer, as the last connection, can then fold the WAL back
    // into the database file, which a read-only one cannot. No call may still be running.
    for (auto* r : readers_) sqlite3_close(r);
    sqlite3_close(db_);
}

// Waits without a time limit, and the caller must hand the connection back through giveReader.
// ReaderLease does that even when a query throws.
sqlite3* SqliteStore::takeReader() {
    std::unique_lock lock(readersMutex_);
    readerFree_.wait(lock, [this] { return !idleReaders_.empty(); });
    sqlite3* reader = idleReaders_.back();
    idleReaders_.pop_back();
    return reader;
}

void SqliteStore::giveReader(sqlite3* reader) {
    {
        std::lock_guard lock(readersMutex_);
        idleReaders_.push_back(reader);
    }
    // Notifies after the mutex is released, so the woken thread need not wait for it. One returned
    // connection can serve one waiter.
    readerFree_.notify_one();
}

namespace {

// One reading connection for the length of a call.
class ReaderLease {
public:
    // Takes the return step as a function because giveReader is private; the lambda written inside
    // a member function may call it.
    ReaderLease(sqlite3* db, std::function<void(sqlite3*)> give) : db_(db), give_(std::move(give)) {}
    ~ReaderLease() { give_(db_); }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_;
    std::function<void(sqlite3*)> give_;
};

}  // namespace

// Runs on the writing connection, so callers hold mutex_, except the constructor, which no other
// thread can see yet.
void SqliteStore::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is SQLite's memory, so it is copied before being freed.
        std::string message = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("sqlite: " + message);
    }
}

CreateOutcome SqliteStore::create(const GameRecord& game, const StoreLimits& limits) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock at once, so not even another process can add a game between
    // the counts and the insert. If it fails there is no transaction yet, hence its place outside
    // the try.
    exec("BEGIN IMMEDIATE");
    try {
        CreateOutcome outcome = CreateOutcome::Created;
        {
            // The inner block finalises the lookup before the transaction goes on to its COMMIT.
            Statement taken(db_, "SELECT 1 FROM games WHERE game_id = ?1");
            taken.bind(1, game.gameID);
            if (taken.step()) outcome = CreateOutcome::Duplicate;
        }
        if (outcome == CreateOutcome::Created) {
            Statement all(db_, "SELECT COUNT(*) FROM games WHERE finished = 0");
            all.step();
            if (static_cast<std::size_t>(all.integer(0)) >= limits.maxGames) outcome = CreateOutcome::ServerFull;
        }
        for (const auto* player : {&game.playerID1, &game.playerID2}) {
            if (outcome != CreateOutcome::Created) break;
            // Two separate counts let each use the index on its own player column.
            Statement mine(db_,
                           "SELECT (SELECT COUNT(*) FROM games WHERE player1 = ?1 AND finished = 0)"
                           " + (SELECT COUNT(*) FROM games WHERE player2 = ?1 AND finished = 0)");
            mine.bind(1, *player);
            mine.step();
            // With a limit of 50, a player with 49 live games may join this one, and a player with
            // 50 may not. Either player at the limit refuses the game.
            if (static_cast<std::size_t>(mine.integer(0)) >= limits.maxGamesPerPlayer)
                outcome = CreateOutcome::PlayerFull;
        }
        if (outcome == CreateOutcome::Created) {
            Statement insert(db_,
                             "INSERT INTO games (game_id, player1, player2, vexlos, created)"
                             " VALUES (?1, ?2, ?3, ?4, ?5)");
            insert.bind(1, game.gameID).bind(2, game.playerID1).bind(3, game.playerID2).bind(4, game.vexlos);
            insert.bind(5, game.created);
            insert.step();
        }
        // A refused game commits an empty transaction, which releases the write lock.
        exec("COMMIT");
        return outcome;
    } catch (...) {
        // Called directly because exec could throw and replace the exception being handled.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::optional<GameRecord> SqliteStore::find(const std::string& gameID) {
    // Declared before the statement, so it is destroyed after it: the connection returns to the
    // pool with nothing still open on it.
    ReaderLease reader(takeReader(), [this](sqlite3* r) { giveReader(r); });
    Statement s(reader.get(), (std::string("SELECT ") + kColumns + " FROM games WHERE game_id = ?1 AND finished = 0").c_str());
    s.bind(1, gameID);
    if (!s.step()) return std::nullopt;
    return readGame(s);
}

bool SqliteStore::setPresent(const std::string& gameID, const std::string& playerID, bool present) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "UPDATE games SET present1 = CASE WHEN player1 = ?2 THEN ?3 ELSE present1 END,"
                " present2 = CASE WHEN player2 = ?2 THEN ?3 ELSE present2 END"
                " WHERE game_id = ?1 AND finished = 0 AND (player1 = ?2 OR player2 = ?2)");
    s.bind(1, gameID).bind(2, playerID).bind(3, std::int64_t{present ? 1 : 0});
    s.step();
    // The count belongs to the connection's latest change, so it must be read while mutex_ is
    // still held. Rows matched by the WHERE count even if their values stay the same.
    return sqlite3_changes(db_) > 0;
}

bool SqliteStore::setProgress(const std::string& gameID, const std::string& playerID, int round, int score) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "UPDATE games SET round1 = CASE WHEN player1 = ?2 THEN ?3 ELSE round1 END,"
                " score1 = CASE WHEN player1 = ?2 THEN ?4 ELSE score1 END,"
                " round2 = CASE WHEN player2 = ?2 THEN ?3 ELSE round2 END,"
                " score2 = CASE WHEN player2 = ?2 THEN ?4 ELSE score2 END"
                " WHERE game_id = ?1 AND finished = 0 AND (player1 = ?2 OR player2 = ?2)");
    // For player2, round 3 and score 120 land in round2 and score2, while the CASE branches write
    // player1's values back unchanged.
    s.bind(1, gameID).bind(2, playerID).bind(3, std::int64_t{round}).bind(4, std::int64_t{score});
    s.step();
    return sqlite3_changes(db_) > 0;
}

void SqliteStore::finish(const std::string& gameID) {
    std::lock_guard lock(mutex_);
    // The row stays, so create keeps answering Duplicate for this id until expire removes it.
    Statement s(db_, "UPDATE games SET finished = 1 WHERE game_id = ?1");
    s.bind(1, gameID);
    s.step();
}

std::vector<GameRecord> SqliteStore::list(const std::string& playerID, std::size_t cap) {
    ReaderLease reader(takeReader(), [this](sqlite3* r) { giveReader(r); });
    // rowid breaks ties within one second: of two games created at 1000, the one inserted later is
    // listed first.
    Statement s(reader.get(), (std::string("SELECT ") + kColumns +
                      " FROM games WHERE finished = 0 AND (player1 = ?1 OR player2 = ?1)"
                      " ORDER BY created DESC, rowid DESC LIMIT ?2")
                         .c_str());
    s.bind(1, playerID).bind(2, static_cast<std::int64_t>(cap));
    std::vector<GameRecord> games;
    while (s.step()) games.push_back(readGame(s));
    return games;
}

std::size_t SqliteStore::expire(std::int64_t createdBefore) {
    std::lock_guard lock(mutex_);
    // Strictly older: a game created exactly at createdBefore stays.
    Statement s(db_, "DELETE FROM games WHERE created < ?1");
    s.bind(1, createdBefore);
    s.step();
    return static_cast<std::size_t>(sqlite3_changes(db_));
}

}  // namespace mpserver
