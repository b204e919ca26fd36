// This machine's social service on its own: when its answers come, the sign-in setting, the score
// file, and what the leaderboard card lists.
#include <gtest/gtest.h>

#include "support/BoardLine.h"
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ModalCard.h"
#include "platform/LocalSocialService.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ScoreDatabase.h"
#include "support/GameRun.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using plat::LocalSocialService;

namespace {

constexpr const char* kBoard = "night-board";
// The arrow is one character but three bytes in UTF-8, so this text is 13 bytes long; the test for
// a marked line counts bytes, not characters.
constexpr const char* kLatest = "   \xE2\x97\x80 latest";

// Holds what a service is built on: a scratch folder, a captured log, settings, a card display and
// a clock. A test can make several services in turn over the same score file, so whatever one case
// leaves in the file or the settings is there for the next unless it is removed.
class LocalSocialServiceTest : public ::testing::Test {
protected:
    LocalSocialServiceTest() {
        log.setEcho(false);
        log.setCapture(true);
    }
    std::string scoresPath() const { return dir.file("scores.db"); }
    // The clock steps 60 seconds before it answers, so the first reading is 1,800,000,060 and no
    // two readings are equal. The lambda holds this fixture's address, so the service must not
    // outlive the fixture.
    LocalSocialService make() {
        return LocalSocialService(scoresPath(), settings, cards, log, [this] { return clock += 60; });
    }
    // Signs in and returns the answer.
    static std::optional<bool> signIn(LocalSocialService& s) {
        // Stays empty if no answer comes, which a caller's comparison with true tells apart from a
        // refusal. The callback writes to this local, so the answers have to be delivered before
        // the function returns.
        std::optional<bool> answer;
        s.authenticate([&answer](bool ok) { answer = ok; });
        s.deliverAnswers();
        return answer;
    }
    std::vector<std::string> boardCard(LocalSocialService& s) {
        s.showLeaderboard(kBoard);
        EXPECT_TRUE(cards.showing());
        // The lines are copied before the card is closed. The null check is needed because a
        // failed EXPECT_TRUE does not stop the function.
        std::vector<std::string> lines = cards.current() ? cards.current()->lines : std::vector<std::string>{};
        EXPECT_TRUE(cards.press("Close"));
        return lines;
    }
    int warnings() const {
        int n = 0;
        // Each match adds a bool, so a line holding both prefixes still counts once.
        for (const std::string& l : log.lines()) n += l.find("social:") != std::string::npos || l.find("scores:") != std::string::npos;
        return n;
    }

    gbtest::ScratchDir dir{"social"};
    eng::Log log;
    plat::MemorySettingsStore settings;
    // Built from the log, so it must be declared after it: members are initialised in the order of
    // declaration.
    eng::ModalCard cards{log, {}};
    std::int64_t clock = 1'800'000'000;
};

TEST_F(LocalSocialServiceTest, AnswersComeLaterAndTheSettingDecidesTheSignIn) {
    struct Case {
        const char* what;
        std::optional<plat::SettingsStore::Value> setting;
        bool signedIn;
        bool warned;
    };
    // Only the integer 1 refuses the sign-in. A value that is neither 0 nor 1 counts as no refusal
    // but puts a warning in the log.
    const Case cases[] = {
        {"no setting", std::nullopt, true, false},
        {"0", 0, true, false},
        {"1 refuses", 1, false, false},
        {"7 is no switch", 7, true, true},
        {"text is no switch", std::string("yes"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings outlive each round, so the previous case's value would otherwise still
        // stand in "no setting".
        settings.deleteAll();
        if (c.setting) {
            if (const int* i = std::get_if<int>(&*c.setting)) settings.setInt(LocalSocialService::kSignInFailsKey, *i);
            else settings.setString(LocalSocialService::kSignInFailsKey, std::get<std::string>(*c.setting));
        }
        log.clear();
        LocalSocialService social = make();
        std::optional<bool> signedIn, earlyReport;
        social.authenticate([&](bool ok) { signedIn = ok; });
        // Asked before the sign-in's answer: refused.
        social.reportScore(50, kBoard, [&](bool ok) { earlyReport = ok; });
        // This asks whether the optional holds an answer at all, not whether the answer was yes.
        // The later comparisons with a bool fail on an empty optional, so they need a delivered
        // answer.
        EXPECT_FALSE(signedIn) << "no answer from inside the request";
        EXPECT_FALSE(social.isAuthenticated());
        social.deliverAnswers();
        EXPECT_EQ(signedIn, c.signedIn);
        EXPECT_EQ(earlyReport, false);
        EXPECT_EQ(social.isAuthenticated(), c.signedIn);

        std::optional<bool> report;
        social.reportScore(70, kBoard, [&](bool ok) { report = ok; });
        EXPECT_FALSE(report);
        social.deliverAnswers();
        EXPECT_EQ(report, c.signedIn);
        // A count of 1 after a good sign-in also shows that the early report of 50 was dropped:
        // had it been kept, there would be two scores.
        EXPECT_EQ(social.scores().best(kBoard, 10).size(), c.signedIn ? 1u : 0u);
        EXPECT_EQ(log.contains("socialSignInFails is not 0 or 1"), c.warned);
        // The next case counts scores from none; a 70 left here would spoil its count.
        fs::remove(scoresPath());
    }
}

// The card lists a board's ten best, best first and equal scores in the order they came, and marks
// the latest report, or names it below when it is not among them.
TEST_F(LocalSocialServiceTest, TheCardListsTheTenBestAndMarksTheLatest) {
    struct Case {
        const char* what;
        std::vector<std::int64_t> reports;  // in the order they come
        std::vector<std::int64_t> listed;   // the card's scores, top down
        int latestRow;                      // the marked line; -1: named on a line of its own
    };
    // In the last case the reports 5, 9, 5 are listed as 9, then the first 5, then the second, so
    // the latest stands at index 2. In the falling case the final 1 is the lowest of twelve and
    // falls outside the ten.
    const Case cases[] = {
        {"twelve rising: the latest is the best", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}, 0},
        {"twelve falling: the latest is cut", {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}, -1},
        {"a lower one after a higher one", {97, -5}, {97, -5}, 1},
        {"equal scores in the order they came", {5, 9, 5}, {9, 5, 5}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(scoresPath());
        LocalSocialService social = make();
        ASSERT_EQ(signIn(social), true);
        // This would head the list if the card mixed boards, and it would shift every rank.
        social.reportScore(1000, "another-board", nullptr);
        std::vector<std::int64_t> times;
        for (std::int64_t score : c.reports) {
            social.reportScore(score, kBoard, nullptr);
            // The clock moves only when it is read, so this is the last time handed to the
            // service, the one the card should show for this report.
            times.push_back(clock);
        }
        social.deliverAnswers();
        const std::vector<std::string> lines = boardCard(social);
        // A latest report that was cut adds one line: ten scores make eleven lines.
        ASSERT_EQ(lines.size(), c.listed.size() + (c.latestRow < 0 ? 1 : 0));
        for (std::size_t i = 0; i < c.listed.size(); ++i) {
            const std::string& line = lines[i];
            SCOPED_TRACE(line);
            const auto [rank, score] = gbtest::rankAndScore(line);
            EXPECT_EQ(rank, std::to_string(i + 1) + ".");
            EXPECT_EQ(score, c.listed[i]);
            // The size is tested first because the subtraction is unsigned and would wrap on a
            // line shorter than the mark.
            const bool marked = line.size() > std::string(kLatest).size() &&
                                line.compare(line.size() - std::string(kLatest).size(), std::string::npos, kLatest) == 0;
            // With latestRow at -1 no index matches, so no listed row may carry the mark.
            EXPECT_EQ(marked, static_cast<int>(i) == c.latestRow);
        }
        if (c.latestRow < 0)
            EXPECT_EQ(lines.back(), "Latest: " + std::to_string(c.reports.back()) + " on " +
                                        LocalSocialService::dateText(times.back()) + ", not among the ten best");
        else
            EXPECT_NE(lines[c.latestRow].find(LocalSocialService::dateText(times.back())), std::string::npos);
    }
}

TEST_F(LocalSocialServiceTest, AnEmptyBoardAndTheAchievementsSaySoPlainly) {
    LocalSocialService social = make();
    ASSERT_EQ(signIn(social), true);
    EXPECT_EQ(boardCard(social), (std::vector<std::string>{"No scores yet: finish a battle to put one here."}));
    social.showAchievements();
    ASSERT_TRUE(cards.showing());
    EXPECT_EQ(cards.current()->lines, (std::vector<std::string>{"There are no achievements on this machine."}));
    EXPECT_TRUE(cards.press("Close"));
}

// A file that is not a score database of ours is left untouched: nothing is kept, and the card says so.
TEST_F(LocalSocialServiceTest, AFileThatIsNotOursIsLeftAloneAndNothingIsKept) {
    struct Case {
        const char* what;
        std::function<std::string()> make;  // writes the file, returns its bytes
    };
    const Case cases[] = {
        {"text", [this] {
             const std::string junk = "this is not a database, and it is the player's file\n";
             std::ofstream(scoresPath(), std::ios::binary) << junk;
             return junk;
         }},
        // A board name changed in its row but not in the board index: every page reads well, yet
        // a report written there would be missing from the board.
        {"index out of step", [this] {
             {
                 // The inner block closes the database before its file is read and altered as
                 // plain bytes.
                 plat::ScoreDatabase db(scoresPath(), log);
                 EXPECT_TRUE(db.add(kBoard, 40, clock));
             }
             std::string bytes = gbtest::slurp(scoresPath());
             // The search starts at the second 4096-byte page, so it finds the row's copy of the
             // name and leaves the index's copy alone. If nothing is found, the result is npos:
             // the check fails and the bytes stay unchanged.
             const std::size_t at = bytes.find(kBoard, 4096);
             EXPECT_LT(at, 2u * 4096u) << "the row lies on the table's page";
             if (at < bytes.size()) bytes[at] = 'N';
             std::ofstream(scoresPath(), std::ios::binary | std::ios::trunc) << bytes;
             return bytes;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(scoresPath());
        const std::string bytes = c.make();
        // Drops whatever was logged while the file was made, so the count below covers the
        // service's opening alone.
        log.clear();
        LocalSocialService social = make();
        EXPECT_FALSE(social.scores().usable());
        EXPECT_EQ(warnings(), 1) << "one line names the file";
        // An unusable score file does not block the sign-in; only the report is answered with
        // false.
        ASSERT_EQ(signIn(social), true);
        std::optional<bool> report;
        social.reportScore(70, kBoard, [&](bool ok) { report = ok; });
        social.deliverAnswers();
        EXPECT_EQ(report, false);
        EXPECT_EQ(boardCard(social), (std::vector<std::string>{"No scores can be kept here: the scores file could not be opened."}));
        // Compared last, after the sign-in, the report and the card have each had a chance to
        // touch the file.
        EXPECT_EQ(gbtest::slurp(scoresPath()), bytes);
    }
}

TEST(LocalSocialServiceDates, AreDayMonthYearAndTheClock) {
    // The expected texts are in UTC. tzset makes the C library take up the changed TZ, without
    // which the conversion could still use the machine's own zone.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(LocalSocialService::dateText(0), "1 Jan 1970, 00:00");
    EXPECT_EQ(LocalSocialService::dateText(1'798'147'380), "24 Dec 2026, 21:23");
}

}  // namespace
