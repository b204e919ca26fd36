/*
 * Keeps settings in one map from key to a typed value, where a read succeeds only for the type
 * last written and a write replaces whatever the key held.
 */
#include "platform/MemorySettingsStore.h"

#include <utility>

namespace plat {

std::optional<int> MemorySettingsStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // No conversion takes place: a key holding the text "1" reads as absent here, although hasKey
    // still reports it.
    if (const int* value = std::get_if<int>(&it->second)) return *value;
    return std::nullopt;
}

std::optional<std::string> MemorySettingsStore::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    return std::nullopt;
}

void MemorySettingsStore::setInt(const std::string& key, int value) { values_[key] = value; }

void MemorySettingsStore::setString(const std::string& key, std::string value) {
    values_[key] = std::move(value);
}

bool MemorySettingsStore::hasKey(const std::string& key) const { return values_.contains(key); }

// Erasing a key that is not there does nothing.
void MemorySettingsStore::deleteKey(const std::string& key) { values_.erase(key); }

void MemorySettingsStore::deleteAll() { values_.clear(); }

}  // namespace plat
