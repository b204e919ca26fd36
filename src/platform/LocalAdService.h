#pragma once
// A stand-in advertising service: every request only writes a line to the debug log. Nothing is
// ever loaded or shown, so no rewarded-video event ever arrives.
#include "engine/Log.h"
#include "platform/AdService.h"

namespace plat {

class LocalAdService : public AdService {
public:
    explicit LocalAdService(eng::Log& log) : log_(log) {}

    void setRewardedVideoHandlers(RewardedVideoHandlers handlers) override;
    void cacheInterstitial(const std::string& placement) override;
    void showInterstitial(const std::string& placement) override;
    void cacheRewardedVideo(const std::string& placement) override;
    void showRewardedVideo(const std::string& placement) override;

private:
    eng::Log& log_;
    RewardedVideoHandlers handlers_;
};

}  // namespace plat
