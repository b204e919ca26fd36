#pragma once
// The advertising service as the game reaches it: interstitials and rewarded videos at a placement,
// and the rewarded-video events. Every event arrives on the main thread, inside a frame.
#include <functional>
#include <string>

namespace plat {

// What the game does on each rewarded-video event; each receives the placement it concerns.
// An unset handler means the game does not care about that event.
struct RewardedVideoHandlers {
    std::function<void(const std::string& placement, int error)> didFailToLoadRewardedVideo;
    std::function<void(const std::string& placement)> didDismissRewardedVideo;
    std::function<void(const std::string& placement)> didCloseRewardedVideo;
    std::function<void(const std::string& placement)> didClickRewardedVideo;
    std::function<void(const std::string& placement)> didCacheRewardedVideo;
    // Answers whether the video may be shown now.
    std::function<bool(const std::string& placement)> shouldDisplayRewardedVideo;
    // reward: the amount the service itself attaches to the video.
    std::function<void(const std::string& placement, int reward)> didCompleteRewardedVideo;
    std::function<void(const std::string& placement)> didDisplayRewardedVideo;
};

class AdService {
public:
    // The placement every request of the game names.
    static constexpr const char* kDefaultPlacement = "Default";

    virtual ~AdService() = default;

    // Replaces the handlers; they stay in force for the rest of the run.
    virtual void setRewardedVideoHandlers(RewardedVideoHandlers handlers) = 0;
    virtual void cacheInterstitial(const std::string& placement) = 0;
    virtual void showInterstitial(const std::string& placement) = 0;
    virtual void cacheRewardedVideo(const std::string& placement) = 0;
    virtual void showRewardedVideo(const std::string& placement) = 0;

protected:
    AdService() = default;
    AdService(const AdService&) = default;
    AdService& operator=(const AdService&) = default;
};

}  // namespace plat
