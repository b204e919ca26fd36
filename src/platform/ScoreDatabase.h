#pragma once
// The score reports of this machine, kept in an SQLite file of their own ("scores.db" in the data
// folder): one row per report with its leaderboard, the score and when it was reported. Every value
// reaches SQL as a bound parameter.
//
// A file that cannot be opened or created, that fails SQLite's integrity check (damaged pages, an
// index out of step with its rows), or that holds something other than our table, is left
// as it is (never deleted or renamed): one log line names it and the database keeps nothing this
// run (add() fails, the queries find nothing).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/LogChannel.h"

struct sqlite3;

namespace plat {

class ScoreDatabase {
public:
    struct Entry {
        std::int64_t id = 0;  // rises with every report: the latest report has the highest
        std::int64_t score = 0;
        std::int64_t reportedAt = 0;  // seconds since 1970-01-01 UTC
    };

    ScoreDatabase(std::string path, eng::Log& log);
    ~ScoreDatabase();
    ScoreDatabase(const ScoreDatabase&) = delete;
    ScoreDatabase& operator=(const ScoreDatabase&) = delete;

    // SqliteSettingsStore::dataDir(dataDirOverride) + "/scores.db".
    static std::string defaultPath(const char* dataDirOverride);

    // False when the file could not be used: nothing is kept this run.
    bool usable() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    // Keeps one report; false when it could not be written.
    bool add(const std::string& leaderboardId, std::int64_t score, std::int64_t reportedAt);
    // The `count` best reports of a board, best first; equal scores in the order they came.
    std::vector<Entry> best(const std::string& leaderboardId, int count) const;
    // The board's most recent report.
    std::optional<Entry> latest(const std::string& leaderboardId) const;

private:
    void open();
    std::vector<Entry> query(const char* sql, const std::string& leaderboardId, int limit) const;

    std::string path_;
    eng::LogChannel log_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_;
};

}  // namespace plat
