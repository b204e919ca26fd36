/*
 * Serves settings from a copy in memory and carries changes to an SQLite table in batches. The
 * constructor runs open(), which creates the file or has inspect() judge the one it finds; that
 * verdict decides whether the file is used, given a table, set aside or left alone. Setters record
 * each change twice, in values_ for reading and in pending_ for saving, and flush() lets
 * writePending() apply the pending ones. A null db_ is the single sign of a session that cannot
 * save, so each failing path in open() has to leave it null.
 */
#include "platform/SqliteSettingsStore.h"

#include <sqlite3.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace plat {

namespace {

// One row per key. kind 0: an int in int_value, text_value NULL; kind 1: a string in text_value,
// int_value NULL. STRICT and the CHECKs keep anything else out of the file, so a row that breaks
// them can only come from something other than this store and marks the file as not ours.
constexpr const char* createTableSql =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((kind = 0 AND int_value IS NOT NULL AND text_value IS NULL)"
    "     OR (kind = 1 AND text_value IS NOT NULL AND int_value IS NULL))"
    ") STRICT";

// These numbers are stored in the files and repeated in the CHECKs of createTableSql, so changing
// one here would misread or reject existing rows.
constexpr int kindInt = 0;
constexpr int kindString = 1;

// The columns a settings table of ours has, in order: name, declared type, primary-key position.
struct ColumnShape {
    // Compared as text with what SQLite reports, so spelling and case have to match
    // createTableSql.
    const char* name;
    const char* type;
    int pk;
};
// inspect() compares this list position by position with the table in the file, so it has to
// change together with createTableSql. A fifth entry added here would make every existing
// four-column file count as damaged and be set aside.
constexpr std::array<ColumnShape, 4> expectedColumns{{
    {"key", "TEXT", 1},
    {"kind", "INTEGER", 0},
    {"int_value", "INTEGER", 0},
    {"text_value", "TEXT", 0},
}};

// What the player is told about a damaged file, by what became of it.
constexpr const char* damagedNotice =
    "Your saved progress could not be read and was set aside; the game starts fresh.";
constexpr const char* damagedUnsavedNotice =
    "Your saved progress could not be read and was set aside; the game starts fresh, but progress "
    "cannot be saved this session.";
constexpr const char* damagedStuckNotice =
    "Your saved progress could not be read, nor moved aside (its folder cannot be changed); the game "
    "starts fresh and saves nothing this session, leaving the file as it is.";

// Waits this long (ms) for another process's lock before giving up on a read or a flush.
constexpr int busyTimeoutMs = 2000;

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// Leaves the result code in `rc`, which callers check before they use the statement. On failure
// `raw` stays null, and a unique_ptr does not call its deleter for null, so the returned Statement
// can simply be dropped.
Statement prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw, &sqlite3_finalize);
}

// The text is fetched before its size, because sqlite3_column_bytes then counts the bytes of that
// same UTF-8 form. Taking the length from SQLite keeps a string with a zero byte inside whole; a
// NULL column gives an empty string.
std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// What open() does next hangs on this: `ours` means the values are loaded, `empty` that the
// database is valid but holds no tables yet, `damaged` that the file is to be moved aside,
// `unavailable` that it must stay untouched.
enum class Inspection { ours, empty, damaged, unavailable };

// Result codes that say the file could not be reached right now, as opposed to its content being
// wrong: such a file is left where it is.
bool isAccessFailure(int rc) {
    // Extended result codes carry the primary code in their low byte: SQLITE_IOERR_READ is 266,
    // and 266 & 0xff is 10, which is SQLITE_IOERR. Without the mask such a code would reach the
    // default and a sound file would be taken for a damaged one.
    switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

Inspection failure(sqlite3* db, int rc, std::string& reason) {
    // Copied at once, since a later call on the connection may replace the message and open()
    // closes the connection before it logs the reason.
    reason = sqlite3_errmsg(db);
    return isAccessFailure(rc) ? Inspection::unavailable : Inspection::damaged;
}

// Checks that an opened file is a sound settings database of ours and reads every value into
// `into`. `reason` says what was wrong when the answer is not `ours` or `empty`.
Inspection inspect(sqlite3* db, MemorySettingsStore& into, std::string& reason) {
    int rc = SQLITE_OK;
    {
        // The full check, not quick_check: only it compares the key index with the rows, and a key
        // missing from the index would let a deleted or replaced value come back on the next read.
        // The file is a few pages, so it costs nothing worth saving.
        Statement check = prepare(db, "PRAGMA integrity_check", rc);
        if (rc != SQLITE_OK) return failure(db, rc, reason);
        // A sound database answers with a single row "ok"; otherwise the first row names a
        // problem, and that one is enough for the log.
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failure(db, rc, reason);
        std::string verdict = columnText(check.get(), 0);
        if (verdict != "ok") {
            reason = "integrity check failed: " + verdict;
            return Inspection::damaged;
        }
    }
    {
        // Counts tables, indexes, views and triggers alike. Zero is what a file of no bytes gives,
        // which SQLite opens as a valid empty database; open() then creates the table in it
        // instead of setting it aside.
        Statement count = prepare(db, "SELECT count(*) FROM sqlite_schema", rc);
        if (rc != SQLITE_OK) return failure(db, rc, reason);
        rc = sqlite3_step(count.get());
        if (rc != SQLITE_ROW) return failure(db, rc, reason);
        if (sqlite3_column_int(count.get(), 0) == 0) return Inspection::empty;
    }
    {
        Statement columns =
            prepare(db, "SELECT name, type, pk FROM pragma_table_info('settings') ORDER BY cid", rc);
        if (rc != SQLITE_OK) return failure(db, rc, reason);
        std::size_t seen = 0;
        while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
            // The size test has to come first: with a fifth column `seen` is 4, and
            // expectedColumns[4] would lie past the end of the array.
            if (seen == expectedColumns.size() ||
                columnText(columns.get(), 0) != expectedColumns[seen].name ||
                columnText(columns.get(), 1) != expectedColumns[seen].type ||
                sqlite3_column_int(columns.get(), 2) != expectedColumns[seen].pk) {
                reason = "the settings table has unexpected columns";
                return Inspection::damaged;
            }
            ++seen;
        }
        // The loop also ends on an error, so anything but SQLITE_DONE means the list may be
        // incomplete and must not be judged.
        if (rc != SQLITE_DONE) return failure(db, rc, reason);
        if (seen == 0) {
            reason = "no settings table";
            return Inspection::damaged;
        }
        // Catches a table that matches but stops early: three correct columns pass the loop and
        // leave `seen` at 3 instead of 4.
        if (seen != expectedColumns.size()) {
            reason = "the settings table has unexpected columns";
            return Inspection::damaged;
        }
    }
    Statement rows = prepare(db, "SELECT key, kind, int_value, text_value FROM settings", rc);
    if (rc != SQLITE_OK) return failure(db, rc, reason);
    // Rows go into `into` as they are read, so a bad row leaves the earlier ones behind; open()
    // empties values_ for every verdict that rejects the file.
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string key = columnText(rows.get(), 0);
        const int kind = sqlite3_column_int(rows.get(), 1);
        if (kind == kindInt && sqlite3_column_type(rows.get(), 2) == SQLITE_INTEGER) {
            // Read with 64 bits because SQLite integers are that wide. A stored 2147483648 is one
            // above INT_MAX and is refused here, where a direct read as int would silently cut it
            // down.
            const sqlite3_int64 value = sqlite3_column_int64(rows.get(), 2);
            if (value < INT_MIN || value > INT_MAX) {
                reason = "the value of '" + key + "' is out of range";
                return Inspection::damaged;
            }
            into.setInt(key, static_cast<int>(value));
        } else if (kind == kindString && sqlite3_column_type(rows.get(), 3) == SQLITE_TEXT) {
            into.setString(key, columnText(rows.get(), 3));
        } else {
            reason = "the value of '" + key + "' is malformed";
            return Inspection::damaged;
        }
    }
    // A read broken off by an error must not pass for a complete one, or the settings not yet read
    // would look absent.
    if (rc != SQLITE_DONE) return failure(db, rc, reason);
    return Inspection::ours;
}

// Local time in a fixed form of 15 characters for a four-digit year, such as 20250131-094500, so
// the buffer of 32 has ample room.
std::string timestampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// SQLite's companion files of a database; they belong to whichever file they sit next to.
constexpr std::array<const char*, 3> companionSuffixes{"-journal", "-wal", "-shm"};

}  // namespace

// Construction succeeds even when the file cannot be used; callers learn of it from persistent()
// or from flush().
SqliteSettingsStore::SqliteSettingsStore(std::string path, eng::Log& log)
    : path_(std::move(path)), log_(log, "settings"), db_(nullptr, &sqlite3_close_v2) {
    open();
}

SqliteSettingsStore::~SqliteSettingsStore() = default;

std::string SqliteSettingsStore::dataDir(const char* dataDirOverride) {
    if (dataDirOverride && *dataDirOverride) return dataDirOverride;
    // Relative values are ignored, as the base-directory convention asks.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "gatebreaker").string();
    const char* home = std::getenv("HOME");
    // Without HOME the user's account entry is asked, and without that the working directory
    // serves. The entry lies in storage owned by the C library, so its path is used at once.
    if (!home || !*home) {
        const passwd* entry = getpwuid(getuid());
        home = entry && entry->pw_dir ? entry->pw_dir : ".";
    }
    return (fs::path(home) / ".local" / "share" / "gatebreaker").string();
}

std::string SqliteSettingsStore::defaultPath(const char* dataDirOverride) {
    return (fs::path(dataDir(dataDirOverride)) / "settings.db").string();
}

void SqliteSettingsStore::open() {
    std::error_code ec;
    const fs::path file(path_);
    // Success is judged by `ec` alone: create_directories also returns false when the folder
    // exists already, which is no error.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        log_.warning("settings store: cannot create the folder " + file.parent_path().string() + " (" +
                     ec.message() + "); progress will not be kept this session");
        return;
    }
    // Only a definite "not there" leads to a new file. If the check itself fails, `ec` is set and
    // the normal open below is left to find out why.
    if (!fs::exists(file, ec) && !ec) {
        std::string error;
        if (!openFresh(error))
            log_.warning("settings store: cannot create " + path_ + " (" + error +
                         "); progress will not be kept this session");
        return;
    }

    sqlite3* raw = nullptr;
    // Opened without the create flag, so a file that vanished since the check is reported as
    // unavailable and not quietly replaced by an empty one.
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(raw);  // a failed open still hands back a handle that must be closed
    std::string reason;
    Inspection result = Inspection::unavailable;
    if (rc != SQLITE_OK) {
        result = failure(raw, rc, reason);
    } else {
        // Set before inspect(), whose reads can already meet another process's lock; if the lock
        // outlasts the wait, the result is SQLITE_BUSY and so `unavailable`, not `damaged`.
        sqlite3_busy_timeout(raw, busyTimeoutMs);
        result = inspect(raw, values_, reason);
    }

    switch (result) {
    case Inspection::ours:
        // SQLite falls back to reading only when it may not write the file, even though writing
        // was asked for. The values read stay in use, but dropping db_ makes persistent() and
        // flush() report that nothing is saved.
        if (sqlite3_db_readonly(raw, "main") == 1) {
            db_.reset();
            log_.warning("settings store: " + path_ +
                         " is read-only; progress will not be kept this session");
        }
        return;
    case Inspection::empty:
        if (sqlite3_exec(raw, createTableSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            log_.warning("settings store: cannot set up " + path_ + " (" + sqlite3_errmsg(raw) +
                         "); progress will not be kept this session");
            db_.reset();
        }
        return;
    case Inspection::unavailable:
        db_.reset();
        // Removes the rows inspect() may have loaded before it failed, so the session runs on
        // plain defaults and not on a partial set.
        values_.deleteAll();
        log_.warning("settings store: cannot open " + path_ + " (" + reason +
                     "); progress will not be kept this session");
        return;
    case Inspection::damaged:
        // The connection is closed before the file is renamed, so it cannot go on working with the
        // file or its companions during the move.
        db_.reset();
        values_.deleteAll();
        setAside(reason);
        return;
    }
}

// Expects db_ to be closed and values_ to be empty, as open() leaves them; it sets the notice on
// both outcomes.
void SqliteSettingsStore::setAside(const std::string& reason) {
    std::error_code ec;
    const std::string base = path_ + ".damaged-" + timestampNow();
    std::string aside = base;
    // Tries base, base-1, base-2 and so on until a name is free, since a rename would replace an
    // existing file. An error from exists() ends the search, and nothing is moved then.
    for (int n = 1; fs::exists(aside, ec) && !ec; ++n) aside = base + "-" + std::to_string(n);
    if (!ec) fs::rename(path_, aside, ec);
    // Companions follow under the new name plus the same suffix. Left behind, an old journal would
    // sit next to the fresh database at the original path and be taken for its own. The main file
    // goes first, so if that rename fails none of them is moved.
    for (const char* suffix : companionSuffixes) {
        if (ec) break;
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);
    }
    if (ec) {
        notice_ = damagedStuckNotice;
        log_.error("settings store: " + path_ + " could not be read (" + reason +
                   ") nor set aside as " + aside + " (" + ec.message() +
                   "); starting with defaults, progress will not be kept this session");
        return;
    }
    std::string error;
    // Comes after the moves, because the original path has to be free for the new file.
    const bool fresh = openFresh(error);
    notice_ = fresh ? damagedNotice : damagedUnsavedNotice;
    log_.warning("settings store: " + path_ + " could not be read (" + reason + "); set aside as " +
                 aside + ", starting with defaults" +
                 (fresh ? std::string() : "; cannot create a new store (" + error +
                                              "), progress will not be kept this session"));
}

bool SqliteSettingsStore::openFresh(std::string& error) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK || sqlite3_exec(raw, createTableSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The message is taken before db_.reset() closes the connection it belongs to; with no
        // handle at all the code itself is translated.
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        db_.reset();
        return false;
    }
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    return true;
}

std::optional<int> SqliteSettingsStore::getInt(const std::string& key) const { return values_.getInt(key); }

std::optional<std::string> SqliteSettingsStore::getString(const std::string& key) const {
    return values_.getString(key);
}

void SqliteSettingsStore::setInt(const std::string& key, int value) {
    values_.setInt(key, value);
    // A map entry per key means only the last change counts: setting 3 and then 7 before a flush
    // writes a single row with 7.
    pending_[key] = Value(value);
}

void SqliteSettingsStore::setString(const std::string& key, std::string value) {
    // Copied here first and moved into pending_ afterwards; in the other order the memory copy
    // would receive a moved-from string.
    values_.setString(key, value);
    pending_[key] = Value(std::move(value));
}

bool SqliteSettingsStore::hasKey(const std::string& key) const { return values_.hasKey(key); }

void SqliteSettingsStore::deleteKey(const std::string& key) {
    values_.deleteKey(key);
    // The empty entry is an order to delete the row at the next flush. Erasing the entry instead
    // would leave an older row in the file, and the key would return at the next start.
    pending_[key] = std::nullopt;
}

void SqliteSettingsStore::deleteAll() {
    values_.deleteAll();
    // Earlier changes are moot once the table is to be emptied. Later ones gather on top:
    // deleteAll() followed by setInt("a", 1) ends as a table with that one row.
    pending_.clear();
    clearPending_ = true;
}

bool SqliteSettingsStore::flush() {
    // Tested before the check for changes, so a memory-only store reports false even with nothing
    // to save.
    if (!db_) return false;
    if (!clearPending_ && pending_.empty()) return true;
    std::string error;
    if (writePending(error)) {
        pending_.clear();
        clearPending_ = false;
        return true;
    }
    // Run after writePending() has returned, when its statements are finalised and its error text
    // is copied. The result is ignored because no transaction is open if BEGIN itself failed. In
    // the log line a pending deleteAll() counts as one change, so three keys and a clear make 4.
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    log_.error("settings store: cannot save to " + path_ + " (" + error + "); " +
               std::to_string(pending_.size() + (clearPending_ ? 1 : 0)) +
               " changes kept for the next flush");
    return false;
}

// Leaves pending_ and clearPending_ as they are, and may return false with the transaction still
// open; flush() clears or rolls back according to the result.
bool SqliteSettingsStore::writePending(std::string& error) {
    sqlite3* db = db_.get();
    auto fail = [&] {
        error = sqlite3_errmsg(db);
        return false;
    };
    // IMMEDIATE takes the write lock at the start, so a lock held elsewhere shows here and not
    // halfway through the changes.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    if (clearPending_ && sqlite3_exec(db, "DELETE FROM settings", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail();

    int rc = SQLITE_OK;
    // Replacing the whole row lets a key change its kind, since the column of the old kind goes
    // with the old row.
    Statement put = prepare(
        db, "INSERT OR REPLACE INTO settings (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)",
        rc);
    if (rc != SQLITE_OK) return fail();
    Statement remove = prepare(db, "DELETE FROM settings WHERE key = ?1", rc);
    if (rc != SQLITE_OK) return fail();

    for (const auto& [key, change] : pending_) {
        sqlite3_stmt* stmt = change ? put.get() : remove.get();
        // A statement that has been stepped must be reset before it takes new values. Clearing the
        // bindings sets the parameters back to NULL: otherwise an int written after a string would
        // still carry that string in ?4 and break the table's CHECK.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        rc = sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK && change) {
            if (const int* number = std::get_if<int>(&*change)) {
                rc = sqlite3_bind_int(stmt, 2, kindInt);
                if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, *number);
            } else {
                const std::string& text = std::get<std::string>(*change);
                rc = sqlite3_bind_int(stmt, 2, kindString);
                if (rc == SQLITE_OK)
                    rc = sqlite3_bind_text(stmt, 4, text.data(), static_cast<int>(text.size()),
                                           SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK || sqlite3_step(stmt) != SQLITE_DONE) return fail();
    }
    // Both statements are finalised before COMMIT, so none of them is still open on the connection
    // when the transaction ends.
    put.reset();
    remove.reset();
    // COMMIT can fail too, for example on a full disk; only its success lets flush() forget the
    // changes.
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return true;
}

std::optional<std::string> SqliteSettingsStore::takeNotice() { return std::exchange(notice_, std::nullopt); }

}  // namespace plat
