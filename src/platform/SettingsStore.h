#pragma once
// The game's persistent settings: integers and strings by key. The game depends only on this
// interface; the desktop keeps the values in an SQLite file, tests and headless trials in memory.
//
// A key holds one value, either an int or a string: setting one kind replaces a value of the other
// kind under the same key, and reading a key as the other kind yields nothing. Writes take effect
// for reads at once; whether and when they reach permanent storage is up to flush().
#include <optional>
#include <string>
#include <variant>

namespace plat {

class SettingsStore {
public:
    using Value = std::variant<int, std::string>;

    virtual ~SettingsStore() = default;

    virtual std::optional<int> getInt(const std::string& key) const = 0;
    virtual std::optional<std::string> getString(const std::string& key) const = 0;
    // The stored value, or fallback when the key is absent or holds the other kind.
    int getInt(const std::string& key, int fallback) const;
    std::string getString(const std::string& key, std::string fallback) const;

    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setString(const std::string& key, std::string value) = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual void deleteKey(const std::string& key) = 0;
    virtual void deleteAll() = 0;

    // Makes every write so far permanent. False when that failed; the writes are then kept and the
    // next flush tries again.
    virtual bool flush() = 0;

    // A sentence for the player, given once, when the stored progress could not be read and the
    // store started from defaults; nothing otherwise and on every later call.
    virtual std::optional<std::string> takeNotice() = 0;

protected:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = default;
    SettingsStore& operator=(const SettingsStore&) = default;
};

}  // namespace plat
