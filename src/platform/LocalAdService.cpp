#include "platform/LocalAdService.h"

#include <utility>

namespace plat {

void LocalAdService::setRewardedVideoHandlers(RewardedVideoHandlers handlers) {
    handlers_ = std::move(handlers);
    log_.info("ads: rewarded-video handlers registered");
}

void LocalAdService::cacheInterstitial(const std::string& placement) {
    log_.info("ads: cache interstitial at " + placement);
}

void LocalAdService::showInterstitial(const std::string& placement) {
    log_.info("ads: show interstitial at " + placement);
}

void LocalAdService::cacheRewardedVideo(const std::string& placement) {
    log_.info("ads: cache rewarded video at " + placement);
}

void LocalAdService::showRewardedVideo(const std::string& placement) {
    log_.info("ads: show rewarded video at " + placement);
}

}  // namespace plat
