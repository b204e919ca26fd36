/*
 * Runs the sign-in, score reports and leaderboard cards of the social service against local
 * storage. A request works out its result at once, storing a score if there is one, and queues a
 * closure in answers_; processInput later runs the queue through deliverAnswers. Sign-in has to be
 * answered before a score report is accepted, because authenticated_ is set only inside that
 * answer. The leaderboard card reads the score database directly, and boardLines turns its rows
 * into aligned text.
 */
#include "platform/LocalSocialService.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>

namespace plat {

namespace {

// Pads on the left with figure spaces, which are as wide as a digit, so that numbers of a column
// line up in a proportional font.
std::string padded(const std::string& text, std::size_t width) {
    // The width is compared with the byte count, which suits the plain digits and dots passed in.
    // With width 3, "7." gains one figure space and "10." gains none; longer text is returned
    // unchanged.
    std::string out;
    for (std::size_t i = text.size(); i < width; ++i) out += "\xE2\x80\x87";
    return out + text;
}

}  // namespace

LocalSocialService::LocalSocialService(std::string scoresPath, const SettingsStore& settings, eng::ModalCard& cards,
                                       eng::Log& log, Clock now)
    : scores_(std::move(scoresPath), log), settings_(settings), cards_(cards), log_(log, "social"), now_(std::move(now)) {}

bool LocalSocialService::signInFails() const {
    // An absent key is the normal case and passes silently. Checking it first keeps the warning
    // below for a key that exists but holds text or a number such as 2.
    if (!settings_.hasKey(kSignInFailsKey)) return false;
    const std::optional<int> v = settings_.getInt(kSignInFailsKey);
    if (v && (*v == 0 || *v == 1)) return *v == 1;
    log_.warning(std::string("social: the setting ") + kSignInFailsKey + " is not 0 or 1; the sign-in goes ahead");
    return false;
}

void LocalSocialService::authenticate(Done done) {
    const bool ok = !signInFails();
    log_.info(ok ? "social: the local player signs in to this machine's leaderboard"
                 : "social: sign-in refused (the setting socialSignInFails is 1)");
    // The outcome was fixed when the request was made, so changing the setting before delivery
    // does not alter it. The flag is set before the callback runs, which lets the callback report
    // a score straight away. A refused sign-in leaves an earlier successful one in force.
    answers_.push_back([this, ok, done = std::move(done)] {
        if (ok) authenticated_ = true;
        if (done) done(ok);
    });
}

void LocalSocialService::reportScore(std::int64_t score, const std::string& leaderboardId, Done done) {
    bool kept = false;
    if (!authenticated_) {
        log_.warning("social: a score report without a signed-in player is refused");
    } else if (leaderboardId.empty() || leaderboardId.size() > kMaxLeaderboardIdLength) {
        log_.warning("social: a score report names no usable leaderboard; it is refused");
    } else {
        // The row is written now; only the answer waits. Without a clock the report is kept with
        // time 0.
        kept = scores_.add(leaderboardId, score, now_ ? now_() : 0);
        if (kept) log_.info("social: score " + std::to_string(score) + " kept for " + leaderboardId);
    }
    answers_.push_back([kept, done = std::move(done)] {
        if (done) done(kept);
    });
}

void LocalSocialService::showLeaderboard(const std::string& leaderboardId) {
    eng::Card card;
    card.title = kLeaderboardTitle;
    if (!scores_.usable())
        card.lines = {"No scores can be kept here: the scores file could not be opened."};
    else
        card.lines = boardLines(scores_.best(leaderboardId, kShownScores), scores_.latest(leaderboardId));
    card.alignLinesLeft = true;
    card.height = 600;
    card.buttons.push_back({kClose, nullptr, {"escape", "return"}});
    cards_.show(std::move(card));
}

void LocalSocialService::showAchievements() {
    eng::Card card;
    card.title = kAchievementsTitle;
    card.lines = {"There are no achievements on this machine."};
    card.buttons.push_back({kClose, nullptr, {"escape", "return"}});
    cards_.show(std::move(card));
}

void LocalSocialService::deliverAnswers() {
    std::deque<std::function<void()>> now;
    // Swapping empties the member queue before any callback runs. A callback that makes a new
    // request then appends to answers_ and not to the deque being walked, whose iterators an
    // append would invalidate.
    now.swap(answers_);
    for (const std::function<void()>& answer : now) answer();
}

void LocalSocialService::processInput(eng::World&) { deliverAnswers(); }

std::vector<std::string> LocalSocialService::boardLines(const std::vector<ScoreDatabase::Entry>& best,
                                                        const std::optional<ScoreDatabase::Entry>& latest) {
    if (best.empty()) return {"No scores yet: finish a battle to put one here."};
    std::size_t width = 0;
    // The widest score sets the column: with 12000 and 950 the width is 5, so 950 gets two figure
    // spaces.
    for (const ScoreDatabase::Entry& e : best) width = std::max(width, std::to_string(e.score).size());
    std::vector<std::string> lines;
    bool latestShown = false;
    for (std::size_t i = 0; i < best.size(); ++i) {
        const ScoreDatabase::Entry& e = best[i];
        const std::string date = dateText(e.reportedAt);
        // "5 Jan 2026, 09:03" has its space at index 1 and gets one figure space to line up with
        // "24 Dec". The size test covers the one-character "?".
        const bool oneDigitDay = date.size() > 1 && date[1] == ' ';
        std::string line = padded(std::to_string(i + 1) + ".", 3) + "   " + padded(std::to_string(e.score), width) +
                           "     " + (oneDigitDay ? padded(date, date.size() + 1) : date);
        // Matched by id, since several reports can share a score.
        if (latest && latest->id == e.id) {
            line += "   \xE2\x97\x80 latest";
            latestShown = true;
        }
        lines.push_back(std::move(line));
    }
    if (latest && !latestShown)
        lines.push_back("Latest: " + std::to_string(latest->score) + " on " + dateText(latest->reportedAt) +
                        ", not among the ten best");
    return lines;
}

std::string LocalSocialService::dateText(std::int64_t secondsSinceEpoch) {
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "?";
    // Five characters and the terminator fit; the remainders keep each number to two digits.
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", local.tm_hour % 24, local.tm_min % 60);
    // tm_mon counts from 0 and tm_year from 1900, so 11 and 126 give "Dec" and 2026.
    return std::to_string(local.tm_mday) + " " + months[local.tm_mon % 12] + " " + std::to_string(local.tm_year + 1900) +
           ", " + clock;
}

}  // namespace plat
