#pragma once
// Shared constants. The two fields that are not constants, deviceType and LEADER_BOARD_ID, belong to
// the running game and live in its session (GameSession). Only LEADER_BOARD_ID is read by the game;
// it is a platform setting, read from the settings store when the hub starts (the key
// kLeaderboardIdKey), with a default.
#include <cstddef>
#include <string>

namespace eng {
class Log;
}
namespace plat {
class SettingsStore;
}

namespace core {

class Const {
public:
    static inline const std::string IPAD = "ipad";
    static inline const std::string IPHONE = "iphone";
    static inline const std::string IPHONE5 = "iphone5";
    static constexpr int appid = 1;
    static inline const std::string wp8ID = "1";
    static inline const std::string AndroidBuddleId = "com.corvane.kv28";
    static constexpr bool IS_PC = false;
    static constexpr int Gravity = 10;

    // Settings key and default of LEADER_BOARD_ID.
    static constexpr const char* kLeaderboardIdKey = "leaderboardId";
    static constexpr const char* kDefaultLeaderboardId = "gatebreaker.best";

    // Settings key of the more-games address on the title screen. There is no default: until a
    // publisher sets one the title screen leaves its button out.
    static constexpr const char* kMoreGamesUrlKey = "moreGamesUrl";

    // Longest leaderboard id taken from the settings.
    static constexpr std::size_t kMaxLeaderboardIdLength = 200;

    // The LEADER_BOARD_ID the store names: its string under kLeaderboardIdKey when that is 1 to
    // kMaxLeaderboardIdLength characters without spaces or control characters, else the default
    // (a stored value that is not one gives one log line).
    static std::string readLeaderboardId(const plat::SettingsStore& store, eng::Log& log);
};

}  // namespace core
