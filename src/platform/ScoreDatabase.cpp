/*
 * Stores score reports in SQLite and reads them back by leaderboard. The constructor opens and
 * checks the file once, and db_ is set only if every step succeeds, so a null db_ is the single
 * sign that later calls test. Writes go through add; best and latest share query and differ only
 * in their SQL and row limit. Statements are prepared for each call and finalized by their owning
 * pointer.
 */
#include "platform/ScoreDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "platform/SqliteSettingsStore.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

// STRICT keeps anything but whole numbers out of the score and time columns.
constexpr const char* createSql =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " leaderboard TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " reported_at INTEGER NOT NULL"
    ") STRICT;"
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (leaderboard, score DESC, id)";

constexpr const char* insertSql = "INSERT INTO scores (leaderboard, score, reported_at) VALUES (?1, ?2, ?3)";
// Equal scores are ordered by rising id, so the earlier report ranks higher. The columns must stay
// in the order id, score, reported_at, which query reads by position.
constexpr const char* bestSql =
    "SELECT id, score, reported_at FROM scores WHERE leaderboard = ?1 ORDER BY score DESC, id ASC LIMIT ?2";
// Ordering by id and not by time keeps the newest report first even if the machine's clock was set
// back.
constexpr const char* latestSql =
    "SELECT id, score, reported_at FROM scores WHERE leaderboard = ?1 ORDER BY id DESC LIMIT ?2";

// Waits this long (ms) for another process's lock (a second copy of the game) before giving up.
constexpr int busyTimeoutMs = 2000;

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// Gives an owning pointer that is null when the SQL does not compile, for instance because a
// column is missing; callers must test it before use.
Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        raw = nullptr;
    }
    return Statement(raw, &sqlite3_finalize);
}

// The first line of SQLite's full integrity check: "ok" for a sound file. The full check, since only
// it finds an index out of step with its rows, which would let a written report go missing from
// the queries. A new or empty file is sound.
std::string integrity(sqlite3* db) {
    Statement check = prepare(db, "PRAGMA integrity_check(1)");
    // When the check itself cannot run, the error text is returned in place of a verdict. It
    // differs from "ok", so the caller rejects the file in that case too.
    if (!check) return sqlite3_errmsg(db);
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return sqlite3_errmsg(db);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    return text ? text : "";
}

}  // namespace

// The deleter is a function pointer, so db_ has to be given one even while it is empty. open()
// relies on path_ and log_ already being built.
ScoreDatabase::ScoreDatabase(std::string path, eng::Log& log)
    : path_(std::move(path)), log_(log, "scores"), db_(nullptr, &sqlite3_close_v2) {
    open();
}

ScoreDatabase::~ScoreDatabase() = default;

std::string ScoreDatabase::defaultPath(const char* dataDirOverride) {
    return (fs::path(SqliteSettingsStore::dataDir(dataDirOverride)) / "scores.db").string();
}

void ScoreDatabase::open() {
    const fs::path file(path_);
    std::error_code ec;
    // A failure to create the folder is not reported here; it shows up as a failed open just
    // below.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a handle even when opening fails, and that handle must still be
    // closed. Taking ownership before looking at rc covers every early return.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, &sqlite3_close_v2);
    std::string damage;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db.get(), busyTimeoutMs);
        // Runs before the table is created, so a damaged file is not written to. The busy timeout
        // is set first so that it applies to this check as well.
        if (const std::string verdict = integrity(db.get()); verdict != "ok") {
            damage = "integrity check failed: " + verdict;
            rc = SQLITE_CORRUPT;
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), createSql, nullptr, nullptr, nullptr);
    // A table of that name with other columns is not ours: the statements do not prepare.
    if (rc == SQLITE_OK && (!prepare(db.get(), insertSql) || !prepare(db.get(), bestSql))) rc = SQLITE_ERROR;
    if (rc != SQLITE_OK) {
        // The handle's message is the most specific, but it is missing if no handle could be
        // allocated; the general text for rc serves then.
        const std::string why = !damage.empty() ? damage : db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        log_.warning("scores: cannot use " + path_ + " (" + why + "); no scores are kept this session");
        return;
    }
    // Reached only after all checks pass; until here the local pointer closes the file on return.
    db_ = std::move(db);
}

bool ScoreDatabase::add(const std::string& leaderboardId, std::int64_t score, std::int64_t reportedAt) {
    if (!db_) return false;
    Statement stmt = prepare(db_.get(), insertSql);
    if (!stmt) return false;
    // Parameters are numbered from 1, while the result columns in query are numbered from 0.
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
    sqlite3_bind_text(stmt.get(), 1, leaderboardId.data(), static_cast<int>(leaderboardId.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt.get(), 2, score);
    sqlite3_bind_int64(stmt.get(), 3, reportedAt);
    const int rc = sqlite3_step(stmt.get());
    // An INSERT returns no rows, so SQLITE_DONE is the one successful result. No transaction is
    // open, so the row is committed by then.
    if (rc != SQLITE_DONE) {
        log_.warning("scores: a report could not be written to " + path_ + " (" + sqlite3_errmsg(db_.get()) + ")");
        return false;
    }
    return true;
}

std::vector<ScoreDatabase::Entry> ScoreDatabase::best(const std::string& leaderboardId, int count) const {
    return query(bestSql, leaderboardId, count);
}

std::optional<ScoreDatabase::Entry> ScoreDatabase::latest(const std::string& leaderboardId) const {
    std::vector<Entry> rows = query(latestSql, leaderboardId, 1);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::vector<ScoreDatabase::Entry> ScoreDatabase::query(const char* sql, const std::string& leaderboardId,
                                                       int limit) const {
    std::vector<Entry> rows;
    // SQLite reads a negative LIMIT as no limit at all, so such counts are stopped here.
    if (!db_ || limit <= 0) return rows;
    Statement stmt = prepare(db_.get(), sql);
    if (!stmt) return rows;
    sqlite3_bind_text(stmt.get(), 1, leaderboardId.data(), static_cast<int>(leaderboardId.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt.get(), 2, limit);
    int skipped = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        bool whole = true;
        // A scores table that already existed is kept by IF NOT EXISTS and may lack STRICT, so the
        // types are checked again. Skipped rows still count towards the limit: two bad rows among
        // ten leave eight.
        for (int c = 0; c < 3; ++c) whole = whole && sqlite3_column_type(stmt.get(), c) == SQLITE_INTEGER;
        if (!whole) {
            ++skipped;
            continue;
        }
        rows.push_back({sqlite3_column_int64(stmt.get(), 0), sqlite3_column_int64(stmt.get(), 1),
                        sqlite3_column_int64(stmt.get(), 2)});
    }
    // Any ending other than SQLITE_DONE is an error; the rows read before it are still returned.
    if (rc != SQLITE_DONE)
        log_.warning("scores: reading " + path_ + " stopped (" + sqlite3_errmsg(db_.get()) + ")");
    if (skipped > 0)
        log_.warning("scores: " + std::to_string(skipped) + " report(s) in " + path_ +
                     " are not whole numbers and are left out");
    return rows;
}

}  // namespace plat
