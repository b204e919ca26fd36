/*
 * Picks the leaderboard id, falling back silently when the key is absent and with one warning when
 * the stored value cannot be used.
 */
#include "core/Const.h"

#include <optional>

#include "engine/LogChannel.h"
#include "platform/SettingsStore.h"

namespace core {

std::string Const::readLeaderboardId(const plat::SettingsStore& store, eng::Log& logTo) {
    const eng::LogChannel log(logTo, "settings");
    if (!store.hasKey(kLeaderboardIdKey)) return kDefaultLeaderboardId;
    const std::optional<std::string> id = store.getString(kLeaderboardIdKey);
    bool usable = id && !id->empty() && id->size() <= kMaxLeaderboardIdLength;
    // Reading bytes as unsigned keeps those of multi-byte UTF-8 characters above 0x20, so they
    // pass, while a space or a tab anywhere spoils the id.
    for (const unsigned char c : id.value_or("")) usable = usable && c > 0x20 && c != 0x7f;
    if (usable) return *id;
    log.warning(std::string("settings: ") + kLeaderboardIdKey + " is not a leaderboard id (text of 1 to " +
                std::to_string(kMaxLeaderboardIdLength) + " characters without spaces); using " +
                kDefaultLeaderboardId);
    return kDefaultLeaderboardId;
}

}  // namespace core
