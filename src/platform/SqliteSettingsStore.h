#pragma once
// The desktop settings store: an SQLite database file in the user's data folder.
//
// Every value is read into memory when the store opens; reads never touch the file. Writes change
// the memory copy at once and wait as pending changes until flush(), which applies all of them in
// one transaction, so the file always holds the state of some flush, never half of one. Nothing is
// written on destruction: the game flushes where it wants its progress kept.
//
// A file that is there but is not a readable store of ours is never deleted: it is renamed to
// "<path>.damaged-<YYYYMMDD-HHMMSS>" (with "-1", "-2", ... if that name is taken), one log line
// names both files, a fresh store starts at the original path and takeNotice() tells the player.
// When the file cannot be renamed (its folder is read-only), it is left as it is, the store runs
// in memory and the notice says so instead; when it was renamed but no fresh file can be made, the
// notice adds that nothing is saved this session. When no file can be opened or created (unwritable folder, file locked by another process) the
// store logs one line and runs in memory: reads and writes work, flush() returns false.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/LogChannel.h"
#include "platform/MemorySettingsStore.h"
#include "platform/SettingsStore.h"

struct sqlite3;

namespace plat {

class SqliteSettingsStore : public SettingsStore {
public:
    SqliteSettingsStore(std::string path, eng::Log& log);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    // The folder for the game's own files: dataDirOverride when given and non-empty, else
    // $XDG_DATA_HOME/gatebreaker when that is set to an absolute path, else
    // $HOME/.local/share/gatebreaker.
    static std::string dataDir(const char* dataDirOverride);
    // dataDir(dataDirOverride) + "/settings.db".
    static std::string defaultPath(const char* dataDirOverride);

    using SettingsStore::getInt;
    using SettingsStore::getString;

    std::optional<int> getInt(const std::string& key) const override;
    std::optional<std::string> getString(const std::string& key) const override;
    void setInt(const std::string& key, int value) override;
    void setString(const std::string& key, std::string value) override;
    bool hasKey(const std::string& key) const override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    bool flush() override;
    std::optional<std::string> takeNotice() override;

    const std::string& path() const { return path_; }
    // False when the store runs in memory only because its file could not be opened or created.
    bool persistent() const { return db_ != nullptr; }

private:
    void open();
    void setAside(const std::string& reason);
    bool openFresh(std::string& error);
    bool writePending(std::string& error);

    std::string path_;
    eng::LogChannel log_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_;
    MemorySettingsStore values_;
    // Changes since the last successful flush: a value to write, or nothing for a deleted key.
    // clearPending_ means the whole table is emptied first (deleteAll), then pending_ applies.
    std::map<std::string, std::optional<Value>> pending_;
    bool clearPending_ = false;
    std::optional<std::string> notice_;
};

}  // namespace plat
