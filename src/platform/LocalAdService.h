#pragma once
// The desktop's advertising service. Nothing is fetched and no advert is ever shown: a "load" takes a
// moment of real time and then reports success (or failure, when loads are set to fail), and
// "showing" puts up a card that says plainly what it stands in for, with the countdown a real advert
// would run. Towards the game it behaves like the phone's service: a load must complete before a
// show does anything, a shown advert is used up, and the rewarded-video events come in the same
// order, on the main thread, inside a frame (from advance() or from the card's own countdown and
// buttons).
#include <map>
#include <string>

#include "engine/LogChannel.h"
#include "engine/ModalCard.h"
#include "platform/AdService.h"
#include "platform/SettingsStore.h"

namespace plat {

class LocalAdService : public AdService {
public:
    static constexpr double kLoadSeconds = 1.5;          // real seconds from a load request to its answer
    static constexpr double kInterstitialSeconds = 3.0;  // real seconds before an interstitial can be closed
    static constexpr double kVideoSeconds = 5.0;         // real seconds a rewarded video runs
    static constexpr int kRewardAmount = 1;              // the amount this service attaches to a video
    static constexpr int kLoadFailedError = 2;           // the error code of a failed load
    // Settings key: 1 makes every load fail (for trying the failure paths), 0 or absent does not.
    static constexpr const char* kLoadsFailKey = "adsLoadFails";

    // store: read at every load for kLoadsFailKey, so a change takes effect at the next request.
    LocalAdService(eng::Log& log, eng::ModalCard& cards, const SettingsStore& store);

    // Every load fails from now on, whatever the setting says (the --ads-fail option).
    void forceLoadsToFail() { forceFail_ = true; }

    // The clock: moves pending loads on by a frame's real seconds and reports the ones that end.
    void advance(double realSeconds);

    // Whether an advert of the kind is loaded and unused at the placement.
    bool interstitialReady(const std::string& placement) const;
    bool videoReady(const std::string& placement) const;

    void setRewardedVideoHandlers(RewardedVideoHandlers handlers) override;
    void cacheInterstitial(const std::string& placement) override;
    void showInterstitial(const std::string& placement) override;
    void cacheRewardedVideo(const std::string& placement) override;
    void showRewardedVideo(const std::string& placement) override;

private:
    enum class State { empty, loading, ready };
    struct Slot {
        State state = State::empty;
        double left = 0;  // real seconds until a load answers
        bool fails = false;        // decided when the load was asked for
        bool answerAgain = false;  // a load was asked for while loaded: it answers at the next tick
    };
    using Slots = std::map<std::string, Slot>;

    // Starts a load unless one is under way; a kind already loaded answers again at the next tick.
    void request(Slots& slots, const std::string& placement, const char* what);
    static bool ready(const Slots& slots, const std::string& placement);
    bool loadsFail();
    void videoRanOut(eng::ModalCard::CardId id, const std::string& placement);

    eng::LogChannel log_;
    eng::ModalCard& cards_;
    const SettingsStore& store_;
    RewardedVideoHandlers handlers_;
    Slots interstitials_;
    Slots videos_;
    bool forceFail_ = false;
    bool warnedSetting_ = false;  // a bad kLoadsFailKey is reported once
};

}  // namespace plat
