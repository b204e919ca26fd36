#pragma once
// The social service of this machine. The local player's sign-in succeeds unless the setting
// "socialSignInFails" is 1; score reports are kept in this machine's score database; the
// leaderboard screen is a card listing the ten best scores of a board kept here, the latest report
// marked; the achievements screen is a card saying that there are none here.
//
// Answers come as the platform's do: later, on the main thread, never from inside the request.
// Each request's answer waits for the start of the next frame (this is a world system). The
// player counts as authenticated from the moment the successful sign-in answer is given.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/LogChannel.h"
#include "engine/ModalCard.h"
#include "engine/World.h"
#include "platform/ScoreDatabase.h"
#include "platform/SettingsStore.h"
#include "platform/SocialService.h"

namespace plat {

class LocalSocialService : public SocialService, public eng::WorldSystem {
public:
    // Now, in seconds since 1970-01-01 UTC: the time a report is kept with.
    using Clock = std::function<std::int64_t()>;

    // Settings key: 1 makes every sign-in fail (to try the game without the leaderboard).
    static constexpr const char* kSignInFailsKey = "socialSignInFails";
    // Scores a leaderboard card lists.
    static constexpr int kShownScores = 10;
    // Longest leaderboard id a report is kept under.
    static constexpr std::size_t kMaxLeaderboardIdLength = 200;
    static constexpr const char* kLeaderboardTitle = "This Machine's Leaderboard";
    static constexpr const char* kAchievementsTitle = "Achievements";
    static constexpr const char* kClose = "Close";

    LocalSocialService(std::string scoresPath, const SettingsStore& settings, eng::ModalCard& cards, eng::Log& log,
                       Clock now);

    void authenticate(Done done) override;
    bool isAuthenticated() const override { return authenticated_; }
    // Keeps the report while the player is signed in; the answer tells whether it was kept.
    void reportScore(std::int64_t score, const std::string& leaderboardId, Done done) override;
    void showLeaderboard(const std::string& leaderboardId) override;
    void showAchievements() override;

    // Gives the answers of the requests made so far (those the answers make wait for the next call).
    void deliverAnswers();
    // At the start of every frame.
    eng::FramePhaseSet phases() const override { return {eng::FramePhase::input}; }
    void processInput(eng::World& world) override;

    // The card's lines for these reports: the ten best (best first) and the latest report.
    static std::vector<std::string> boardLines(const std::vector<ScoreDatabase::Entry>& best,
                                               const std::optional<ScoreDatabase::Entry>& latest);
    // "24 Dec 2026, 21:13" in this machine's time zone.
    static std::string dateText(std::int64_t secondsSinceEpoch);

    const ScoreDatabase& scores() const { return scores_; }

private:
    bool signInFails() const;

    ScoreDatabase scores_;
    const SettingsStore& settings_;
    eng::ModalCard& cards_;
    eng::LogChannel log_;
    Clock now_;
    bool authenticated_ = false;
    std::deque<std::function<void()>> answers_;
};

}  // namespace plat
