#include "core/Const.h"

#include <optional>

#include "engine/LogChannel.h"
#include "platform/SettingsStore.h"

namespace core {

std::string Const::deviceType;
std::string Const::LEADER_BOARD_ID = Const::kDefaultLeaderboardId;

void Const::load(const plat::SettingsStore& store, eng::Log& logTo) {
    const eng::LogChannel log(logTo, "settings");
    LEADER_BOARD_ID = kDefaultLeaderboardId;
    if (!store.hasKey(kLeaderboardIdKey)) return;
    const std::optional<std::string> id = store.getString(kLeaderboardIdKey);
    bool usable = id && !id->empty() && id->size() <= kMaxLeaderboardIdLength;
    for (const unsigned char c : id.value_or("")) usable = usable && c > 0x20 && c != 0x7f;
    if (usable)
        LEADER_BOARD_ID = *id;
    else
        log.warning(std::string("settings: ") + kLeaderboardIdKey + " is not a leaderboard id (text of 1 to " +
                    std::to_string(kMaxLeaderboardIdLength) + " characters without spaces); using " +
                    kDefaultLeaderboardId);
}

}  // namespace core
