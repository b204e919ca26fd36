/*
 * Moves each placement's slot from empty through loading to ready, and turns a show into a modal
 * card. Requests only mark a slot; advance() counts the loads down and reports their answers, so
 * no load ends unless it is called with the frame's time. Showing empties the slot, and from then
 * on the card's countdown and buttons drive the remaining events. Both kinds share the slot logic,
 * but only rewarded videos have handlers to call; interstitials are merely logged.
 */
#include "platform/LocalAdService.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plat {

namespace {

const char* const kAdvertTitle = "Advert";
const char* const kAdvertLine = "This is where an advert would be.";
const char* const kVideoTitle = "Rewarded video";
const char* const kVideoLine = "This is where a rewarded video would be.";
const char* const kNoneLine = "Gatebreaker shows none.";

eng::CardButton closeButton(std::function<void()> onPress, std::vector<std::string> keys) {
    return eng::CardButton{"Close", std::move(onPress), std::move(keys)};
}

}  // namespace

LocalAdService::LocalAdService(eng::Log& log, eng::ModalCard& cards, const SettingsStore& store)
    : log_(log, "ads"), cards_(cards), store_(store) {}

void LocalAdService::setRewardedVideoHandlers(RewardedVideoHandlers handlers) {
    handlers_ = std::move(handlers);
    log_.info("ads: rewarded-video handlers registered");
}

// The forced flag wins over the setting. A stored 1 gives true and 0 gives false; a stored 7 gives
// false with a single warning.
bool LocalAdService::loadsFail() {
    if (forceFail_) return true;
    const std::optional<int> v = store_.getInt(kLoadsFailKey);
    if (v && (*v == 0 || *v == 1)) return *v == 1;
    // hasKey() catches a key that is present although getInt() yields no number; an absent key
    // stays silent.
    if ((v || store_.hasKey(kLoadsFailKey)) && !warnedSetting_) {
        warnedSetting_ = true;
        log_.warning(std::string("ads: setting \"") + kLoadsFailKey + "\" must be 0 or 1; loads succeed");
    }
    return false;
}

void LocalAdService::request(Slots& slots, const std::string& placement, const char* what) {
    // The first mention of a placement creates its slot, which starts out empty.
    Slot& s = slots[placement];
    switch (s.state) {
    case State::loading:
        log_.info(std::string("ads: ") + what + " at " + placement + " is loading already");
        return;
    case State::ready:
        // Asked again for what is loaded: the answer comes again, as for a fresh load.
        s.answerAgain = true;
        return;
    case State::empty:
        // Success or failure is fixed here, so changing the setting during a load does not alter
        // its answer. Rewriting the whole slot also drops an answerAgain left over when the advert
        // was shown before the next tick.
        s = Slot{State::loading, kLoadSeconds, loadsFail(), false};
        log_.info(std::string("ads: loading ") + what + " at " + placement);
        return;
    }
}

// Uses find() rather than [], so merely asking about a placement adds no slot.
bool LocalAdService::ready(const Slots& slots, const std::string& placement) {
    const auto it = slots.find(placement);
    return it != slots.end() && it->second.state == State::ready;
}

bool LocalAdService::interstitialReady(const std::string& placement) const { return ready(interstitials_, placement); }

bool LocalAdService::videoReady(const std::string& placement) const { return ready(videos_, placement); }

void LocalAdService::advance(double realSeconds) {
    struct Answer {
        bool video;
        std::string placement;
        bool failed;
    };
    // Answers are gathered first: a handler may ask for another load while they are given.
    std::vector<Answer> answers;
    for (bool video : {false, true}) {
        for (auto& [placement, s] : video ? videos_ : interstitials_) {
            if (s.state == State::ready && s.answerAgain) {
                s.answerAgain = false;
                answers.push_back({video, placement, false});
            } else if (s.state == State::loading) {
                // With 1.5 s to go and frames of 0.5 s, the third call reaches 0 and the load
                // answers in that same call.
                s.left -= realSeconds;
                if (s.left > 0) continue;
                // A failed load goes back to empty, so the next request starts afresh instead of
                // being taken for one under way.
                s.state = s.fails ? State::empty : State::ready;
                answers.push_back({video, placement, s.fails});
            }
        }
    }
    // A load requested by a handler here keeps its full wait, because this call's countdown is
    // already over.
    for (const Answer& a : answers) {
        const std::string what = a.video ? "a rewarded video" : "an interstitial";
        if (a.failed) {
            log_.info("ads: loading " + what + " at " + a.placement + " failed (error " +
                      std::to_string(kLoadFailedError) + ")");
            if (a.video && handlers_.didFailToLoadRewardedVideo)
                handlers_.didFailToLoadRewardedVideo(a.placement, kLoadFailedError);
        } else {
            log_.info("ads: " + what + " is loaded at " + a.placement);
            if (a.video && handlers_.didCacheRewardedVideo) handlers_.didCacheRewardedVideo(a.placement);
        }
    }
}

void LocalAdService::cacheInterstitial(const std::string& placement) {
    request(interstitials_, placement, "an interstitial");
}

void LocalAdService::cacheRewardedVideo(const std::string& placement) {
    request(videos_, placement, "a rewarded video");
}

void LocalAdService::showInterstitial(const std::string& placement) {
    if (!interstitialReady(placement)) {
        log_.info("ads: no interstitial is loaded at " + placement + "; nothing shown");
        return;
    }
    // Emptied before the card goes up, so a second show finds nothing loaded even while this card
    // is open.
    interstitials_[placement].state = State::empty;  // used up
    log_.info("ads: showing the stand-in interstitial at " + placement);
    // The card's id is known only once show() returns, after the callback has been built; the
    // shared cell lets the callback read it later.
    auto id = std::make_shared<eng::ModalCard::CardId>(0);
    // The same card, with a way out once the countdown has run.
    eng::Card done;
    done.title = kAdvertTitle;
    done.lines = {kAdvertLine, kNoneLine, "The game goes on when you close this card."};
    done.buttons = {closeButton(nullptr, {"escape", "return"})};
    eng::Card card = done;
    // Without buttons the first card offers no Close until the countdown ends and the finished
    // card replaces it.
    card.buttons.clear();
    card.countdownSeconds = kInterstitialSeconds;
    card.countdownText = "You can close it in {s} s";
    card.onCountdownEnd = [this, id, done] { cards_.replace(*id, done); };
    *id = cards_.show(std::move(card));
}

void LocalAdService::showRewardedVideo(const std::string& placement) {
    if (!videoReady(placement)) {
        // The game may believe a video is still there after one was shown and closed: a new load
        // starts, so that the next request finds one.
        log_.info("ads: no rewarded video is loaded at " + placement + "; nothing shown");
        request(videos_, placement, "a rewarded video");
        return;
    }
    // Asked while the slot is still ready, so a refusal costs nothing. With no handler set, the
    // video is shown.
    if (handlers_.shouldDisplayRewardedVideo && !handlers_.shouldDisplayRewardedVideo(placement)) {
        log_.info("ads: the game declined the rewarded video at " + placement + "; it stays loaded");
        return;
    }
    videos_[placement].state = State::empty;  // used up
    log_.info("ads: showing the stand-in rewarded video at " + placement);
    auto id = std::make_shared<eng::ModalCard::CardId>(0);
    eng::Card card;
    card.title = kVideoTitle;
    card.lines = {kVideoLine, kNoneLine, "Let the countdown run out for the reward;", "closing it now gives none."};
    card.countdownSeconds = kVideoSeconds;
    card.countdownText = "Reward in {s} s";
    card.onCountdownEnd = [this, id, placement] { videoRanOut(*id, placement); };
    // An early close reports dismissed, then closed, and never completed, so no reward is given.
    card.buttons = {closeButton(
        [this, placement] {
            log_.info("ads: the rewarded video at " + placement + " was closed before its end");
            if (handlers_.didDismissRewardedVideo) handlers_.didDismissRewardedVideo(placement);
            if (handlers_.didCloseRewardedVideo) handlers_.didCloseRewardedVideo(placement);
        },
        {"escape"})};
    *id = cards_.show(std::move(card));
    if (handlers_.didDisplayRewardedVideo) handlers_.didDisplayRewardedVideo(placement);
}

// Completion is reported as soon as the countdown ends, not when the card is closed. The closing
// card therefore reports only closed: the full run gives displayed, completed, closed.
void LocalAdService::videoRanOut(eng::ModalCard::CardId id, const std::string& placement) {
    log_.info("ads: the rewarded video at " + placement + " ran to its end");
    if (handlers_.didCompleteRewardedVideo) handlers_.didCompleteRewardedVideo(placement, kRewardAmount);
    eng::Card done;
    done.title = kVideoTitle;
    done.lines = {kVideoLine, kNoneLine, "It ran to its end, so it counts as watched."};
    done.buttons = {closeButton(
        [this, placement] {
            if (handlers_.didCloseRewardedVideo) handlers_.didCloseRewardedVideo(placement);
        },
        {"escape", "return"})};
    cards_.replace(id, std::move(done));
}

}  // namespace plat
