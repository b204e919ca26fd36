#pragma once
// A stand-in social service: every request only writes a line to the debug log. No sign-in ever
// answers, so the local player is never authenticated and nothing is reported.
#include "engine/Log.h"
#include "platform/SocialService.h"

namespace plat {

class LocalSocialService : public SocialService {
public:
    explicit LocalSocialService(eng::Log& log) : log_(log) {}

    void authenticate(Done done) override;
    bool isAuthenticated() const override { return false; }
    void reportScore(std::int64_t score, const std::string& leaderboardId, Done done) override;
    void showLeaderboard() override;
    void showAchievements() override;

private:
    eng::Log& log_;
};

}  // namespace plat
