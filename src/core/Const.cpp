#include "core/Const.h"

#include "platform/SettingsStore.h"

namespace core {

std::string Const::deviceType;
std::string Const::LEADER_BOARD_ID = Const::kDefaultLeaderboardId;

void Const::load(const plat::SettingsStore& store) {
    LEADER_BOARD_ID = store.getString(kLeaderboardIdKey, kDefaultLeaderboardId);
}

}  // namespace core
