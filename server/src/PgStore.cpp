/*
 * Keeps matches in one PostgreSQL table through blocking libpq calls. Each store operation leases
 * a pooled connection, sends its SQL through run, which turns a database error into an exception,
 * and gives the connection back when the lease goes out of scope. A caller that finds the pool
 * empty waits, so the pool size bounds the queries in flight. Most operations are a single SQL
 * statement; create needs several and wraps them in a transaction under an advisory lock.
 * Finishing a game sets a flag, and expire is what deletes rows.
 */
#include "PgStore.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

namespace mpserver {

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Parameters travel as text with no types given, so the server infers each one from the SQL around
// it. The pointers in values borrow from params, which must stay unchanged until the call returns.
Result run(PGconn* conn, const char* sql, const std::vector<std::string>& params) {
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p.c_str());
    Result r(PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0),
             &PQclear);
    auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // The message is copied first because PQreset replaces the connection's error text. The
        // failed statement is not retried: the caller gets the exception even when the reset
        // works.
        std::string message = PQerrorMessage(conn);
        // A broken connection is reset so the pool heals after a database restart.
        if (PQstatus(conn) != CONNECTION_OK) PQreset(conn);
        throw std::runtime_error("postgres: " + message);
    }
    return r;
}

// readGame picks columns by position, so this order and its indexes must change together.
constexpr const char* kColumns =
    "game_id, player1, player2, vexlos, present1, present2, round1, score1, round2, score2, created";

GameRecord readGame(PGresult* r, int row) {
    auto text = [&](int col) { return std::string(PQgetvalue(r, row, col)); };
    GameRecord g;
    g.gameID = text(0);
    g.playerID1 = text(1);
    g.playerID2 = text(2);
    g.vexlos = text(3);
    // PostgreSQL writes a boolean in a text result as t or f.
    g.present1 = text(4) == "t";
    g.present2 = text(5) == "t";
    g.round1 = std::stoi(text(6));
    g.score1 = std::stoi(text(7));
    g.round2 = std::stoi(text(8));
    g.score2 = std::stoi(text(9));
    g.created = std::stoll(text(10));
    return g;
}

}  // namespace

// One connection from the pool for the length of a call.
class PgLease {
public:
    explicit PgLease(PgStore& store) : store_(store), conn_(store.take()) {}
    ~PgLease() { store_.give(conn_); }
    PgLease(const PgLease&) = delete;
    PgLease& operator=(const PgLease&) = delete;
    PGconn* get() const { return conn_; }

private:
    PgStore& store_;
    PGconn* conn_;
};

// Needs at least one connection, since the table set-up leases from the pool and would otherwise
// wait for ever.
PgStore::PgStore(const std::string& conninfo, std::size_t connections) {
    for (std::size_t i = 0; i < connections; ++i) {
        PGconn* conn = PQconnectdb(conninfo.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            std::string message = PQerrorMessage(conn);
            PQfinish(conn);
            // No destructor runs for a constructor that throws, so the connections opened so far
            // are closed by hand. The failed one is not in all_ yet.
            for (auto* c : all_) PQfinish(c);
            throw std::runtime_error("cannot connect to postgres: " + message);
        }
        all_.push_back(conn);
        idle_.push_back(conn);
    }
    try {
        // One lease covers the whole set-up because the advisory lock belongs to the database
        // session: the unlock has to run on the connection that locked.
        PgLease lease(*this);
        // Several processes may start at once: the table is made under a lock.
        run(lease.get(), "SELECT pg_advisory_lock(7201)", {});
        run(lease.get(),
            "CREATE TABLE IF NOT EXISTS games ("
            " game_id TEXT PRIMARY KEY, player1 TEXT NOT NULL, player2 TEXT NOT NULL, vexlos TEXT NOT NULL,"
            " present1 BOOLEAN NOT NULL DEFAULT false, present2 BOOLEAN NOT NULL DEFAULT false,"
            " round1 INTEGER NOT NULL DEFAULT 0, score1 INTEGER NOT NULL DEFAULT 0,"
            " round2 INTEGER NOT NULL DEFAULT 0, score2 INTEGER NOT NULL DEFAULT 0,"
            " finished BOOLEAN NOT NULL DEFAULT false, created BIGINT NOT NULL, seq BIGSERIAL)",
            {});
        run(lease.get(), "CREATE INDEX IF NOT EXISTS games_player1 ON games(player1, finished)", {});
        run(lease.get(), "CREATE INDEX IF NOT EXISTS games_player2 ON games(player2, finished)", {});
        run(lease.get(), "CREATE INDEX IF NOT EXISTS games_created ON games(created)", {});
        run(lease.get(), "SELECT pg_advisory_unlock(7201)", {});
    } catch (...) {
        // Closing the connections also ends their sessions, which drops the advisory lock if a
        // statement failed before the unlock.
        for (auto* c : all_) PQfinish(c);
        throw;
    }
}

PgStore::~PgStore() {
    // all_ owns the connections and idle_ lists those not leased, so no call may still be running
    // here.
    for (auto* c : all_) PQfinish(c);
}

// Blocks without a time limit. The predicate is checked under the mutex, so a spurious wake-up
// cannot take from an empty list.
PGconn* PgStore::take() {
    std::unique_lock lock(mutex_);
    free_.wait(lock, [this] { return !idle_.empty(); });
    PGconn* conn = idle_.back();
    idle_.pop_back();
    return conn;
}

void PgStore::give(PGconn* conn) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(conn);
    }
    free_.notify_one();
}

CreateOutcome PgStore::create(const GameRecord& game, const StoreLimits& limits) {
    PgLease lease(*this);
    PGconn* c = lease.get();
    // BEGIN stays outside the try because there is no transaction to roll back if it fails.
    run(c, "BEGIN", {});
    try {
        // The limits are counted and the row added under one lock shared by every server process.
        run(c, "SELECT pg_advisory_xact_lock(7202)", {});
        // At PostgreSQL's default isolation level each statement sees what was committed before it
        // began, so once the lock is granted the counts include the previous creator's row.
        CreateOutcome outcome = CreateOutcome::Created;
        if (PQntuples(run(c, "SELECT 1 FROM games WHERE game_id = $1", {game.gameID}).get()) > 0)
            outcome = CreateOutcome::Duplicate;
        if (outcome == CreateOutcome::Created) {
            auto all = run(c, "SELECT COUNT(*) FROM games WHERE NOT finished", {});
            // With maxGames at 100000, a count of 99999 still lets this game in and a count of
            // 100000 refuses it.
            if (std::stoull(PQgetvalue(all.get(), 0, 0)) >= limits.maxGames) outcome = CreateOutcome::ServerFull;
        }
        for (const auto* player : {&game.playerID1, &game.playerID2}) {
            if (outcome != CreateOutcome::Created) break;
            auto mine = run(c, "SELECT COUNT(*) FROM games WHERE NOT finished AND (player1 = $1 OR player2 = $1)",
                            {*player});
            if (std::stoull(PQgetvalue(mine.get(), 0, 0)) >= limits.maxGamesPerPlayer)
                outcome = CreateOutcome::PlayerFull;
        }
        if (outcome == CreateOutcome::Created)
            run(c, "INSERT INTO games (game_id, player1, player2, vexlos, created) VALUES ($1, $2, $3, $4, $5)",
                {game.gameID, game.playerID1, game.playerID2, game.vexlos, std::to_string(game.created)});
        // Refusals commit too: nothing was written, and ending the transaction releases the lock.
        run(c, "COMMIT", {});
        return outcome;
    } catch (...) {
        // Sent without run, whose own exception would replace the one being handled.
        PQclear(PQexec(c, "ROLLBACK"));
        throw;
    }
}

std::optional<GameRecord> PgStore::find(const std::string& gameID) {
    PgLease lease(*this);
    auto r = run(lease.get(), (std::string("SELECT ") + kColumns + " FROM games WHERE game_id = $1 AND NOT finished").c_str(),
                 {gameID});
    if (PQntuples(r.get()) == 0) return std::nullopt;
    return readGame(r.get(), 0);
}

bool PgStore::setPresent(const std::string& gameID, const std::string& playerID, bool present) {
    PgLease lease(*this);
    // Each CASE keeps the stored value on the side that is not this player's. A matched row counts
    // even if its value stays the same, so repeating a call still returns true.
    auto r = run(lease.get(),
                 "UPDATE games SET present1 = CASE WHEN player1 = $2 THEN $3::boolean ELSE present1 END,"
                 " present2 = CASE WHEN player2 = $2 THEN $3::boolean ELSE present2 END"
                 " WHERE game_id = $1 AND NOT finished AND (player1 = $2 OR player2 = $2)",
                 {gameID, playerID, present ? "true" : "false"});
    return std::string(PQcmdTuples(r.get())) != "0";
}

bool PgStore::setProgress(const std::string& gameID, const std::string& playerID, int round, int score) {
    PgLease lease(*this);
    // For a game between a and b, a call for b with round 2 and score 300 sets round2 and score2
    // and leaves round1 and score1 alone.
    auto r = run(lease.get(),
                 "UPDATE games SET round1 = CASE WHEN player1 = $2 THEN $3::integer ELSE round1 END,"
                 " score1 = CASE WHEN player1 = $2 THEN $4::integer ELSE score1 END,"
                 " round2 = CASE WHEN player2 = $2 THEN $3::integer ELSE round2 END,"
                 " score2 = CASE WHEN player2 = $2 THEN $4::integer ELSE score2 END"
                 " WHERE game_id = $1 AND NOT finished AND (player1 = $2 OR player2 = $2)",
                 {gameID, playerID, std::to_string(round), std::to_string(score)});
    return std::string(PQcmdTuples(r.get())) != "0";
}

void PgStore::finish(const std::string& gameID) {
    PgLease lease(*this);
    run(lease.get(), "UPDATE games SET finished = true WHERE game_id = $1", {gameID});
}

std::vector<GameRecord> PgStore::list(const std::string& playerID, std::size_t cap) {
    PgLease lease(*this);
    // created has whole seconds, so seq puts the later insert first among games made in the same
    // second.
    auto r = run(lease.get(),
                 (std::string("SELECT ") + kColumns +
                  " FROM games WHERE NOT finished AND (player1 = $1 OR player2 = $1)"
                  " ORDER BY created DESC, seq DESC LIMIT $2")
                     .c_str(),
                 {playerID, std::to_string(cap)});
    std::vector<GameRecord> games;
    for (int i = 0; i < PQntuples(r.get()); ++i) games.push_back(readGame(r.get(), i));
    return games;
}

std::size_t PgStore::expire(std::int64_t createdBefore) {
    PgLease lease(*this);
    auto r = run(lease.get(), "DELETE FROM games WHERE created < $1", {std::to_string(createdBefore)});
    // libpq reports the number of deleted rows as text, such as "3".
    return static_cast<std::size_t>(std::stoull(PQcmdTuples(r.get())));
}

}  // namespace mpserver
