#include "platform/LocalSocialService.h"

namespace plat {

void LocalSocialService::authenticate(Done) { log_.info("social: sign-in requested"); }

void LocalSocialService::reportScore(std::int64_t score, const std::string& leaderboardId, Done) {
    log_.info("social: score " + std::to_string(score) + " for " + leaderboardId);
}

void LocalSocialService::showLeaderboard() { log_.info("social: show leaderboard"); }

void LocalSocialService::showAchievements() { log_.info("social: show achievements"); }

}  // namespace plat
