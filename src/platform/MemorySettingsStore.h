#pragma once
// A settings store that lives in memory only: for tests and headless trials, and the cache behind
// the file-backed store. Nothing survives the object; flush has nothing to do and succeeds.
#include <map>

#include "platform/SettingsStore.h"

namespace plat {

class MemorySettingsStore : public SettingsStore {
public:
    using SettingsStore::getInt;
    using SettingsStore::getString;

    std::optional<int> getInt(const std::string& key) const override;
    std::optional<std::string> getString(const std::string& key) const override;
    void setInt(const std::string& key, int value) override;
    void setString(const std::string& key, std::string value) override;
    bool hasKey(const std::string& key) const override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    bool flush() override { return true; }
    std::optional<std::string> takeNotice() override { return std::nullopt; }

private:
    std::map<std::string, Value> values_;
};

}  // namespace plat
