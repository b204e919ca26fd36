#pragma once
// The platform's social service as the game reaches it: the local player's sign-in, score reports
// to a leaderboard and the leaderboard and achievements screens. Answers arrive later, on the main
// thread.
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

class SocialService {
public:
    using Done = std::function<void(bool success)>;

    virtual ~SocialService() = default;

    // Asks the local player to sign in; `done` tells whether that worked.
    virtual void authenticate(Done done) = 0;
    virtual bool isAuthenticated() const = 0;
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId, Done done) = 0;
    // The leaderboard screen, opened at the board `leaderboardId`.
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
    virtual void showAchievements() = 0;

protected:
    SocialService() = default;
    SocialService(const SocialService&) = default;
    SocialService& operator=(const SocialService&) = default;
};

}  // namespace plat
