/*
 * Defines the two fallback reads once for every store, on top of the virtual reads that return an
 * optional.
 */
#include "platform/SettingsStore.h"

#include <utility>

namespace plat {

int SettingsStore::getInt(const std::string& key, int fallback) const {
    return getInt(key).value_or(fallback);
}

std::string SettingsStore::getString(const std::string& key, std::string fallback) const {
    if (auto value = getString(key)) return std::move(*value);
    return fallback;
}

}  // namespace plat
