// The leaderboard through the real binary: battles in a row report their final scores, the card
// opens from the game-over panel, the title screen and the settings panel, and a later run on the
// same data folder finds the scores kept; with the sign-in refused nothing is kept.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "support/BoardLine.h"
#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using nlohmann::json;

constexpr const char* kLatest = "\xE2\x97\x80 latest";

using gbtest::rankAndScore;

int count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

bool marked(const std::string& line) { return line.find(kLatest) != std::string::npos; }

class LeaderboardRuns : public gbtest::GameRunTest {};

TEST_F(LeaderboardRuns, TwoBattlesReportTwoScoresThatEveryButtonShowsAndTheNextRunFinds) {
    // Night 1 won, then night 2 (started at once by the panel's right button) lost after a while:
    // a lower final score, below zero with no unit scored. Adverts are off, so that no interstitial
    // comes between the second ending and the board.
    const GameRun first = run(
        "set store isAds 1\nload Game\nclick btnPlay\nkey escape\nseconds 3\nsend gate hurt 100000\nframes 1\n"
        "get GameData\n"
        "frames 1\nclick PanelGameOver/panel/btnright\nframes 90\n"
        "seconds 6\nsend basement hurt 5000\nframes 2\n"
        "get GameData\n"
        "click PanelGameOver/panel/btnGC\n"
        "get card\n"
        "card Close\n"
        "get card\n"
        "find PanelGameOver\n"
        "get state\n");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.lines.size(), 6u) << first.err;
    const long long won = first.lines[0]["bestScore"].get<long long>();
    const long long lost = first.lines[1]["bestScore"].get<long long>();
    ASSERT_EQ(first.lines[1]["isFail"], true);
    ASSERT_LT(lost, won) << "the second battle must score lower for this test";

    const json& card = first.lines[2];
    EXPECT_EQ(card["title"], "This Machine's Leaderboard");
    EXPECT_EQ(card["buttons"], json::array({"Close"}));
    const auto lines = card["lines"].get<std::vector<std::string>>();
    ASSERT_EQ(lines.size(), 2u) << card.dump();
    EXPECT_EQ(rankAndScore(lines[0]), (std::pair<std::string, std::int64_t>{"1.", won}));
    EXPECT_EQ(rankAndScore(lines[1]), (std::pair<std::string, std::int64_t>{"2.", lost}));
    EXPECT_FALSE(marked(lines[0]));
    EXPECT_TRUE(marked(lines[1])) << "the latest report";
    EXPECT_EQ(first.lines[3]["showing"], false);
    EXPECT_EQ(first.lines[4]["active"], true) << "the game-over panel stays under the card";
    EXPECT_EQ(first.lines[5]["timeScale"], 1.5) << "game time runs again behind the panel";
    EXPECT_EQ(count(first.err, "submitting score to GC..."), 2) << "one report per battle, none at the sign-in";

    // The next run: the same board from the title screen and from the settings panel, which stays
    // open; starting the game reported nothing new.
    const GameRun later = run(
        "load MainMenu\nframes 2\n"
        "click Canvas/btnGC\nget card\ncard Close\n"
        "load Game\nclick PanelStartMenu/panel/btnSettings\n"
        "click PanelSettings/panel/btnLeaderboard\nget card\ncard Close\n"
        "find PanelSettings\n");
    ASSERT_EQ(later.status, 0) << later.err;
    ASSERT_EQ(later.lines.size(), 3u) << later.err;
    EXPECT_EQ(later.lines[0]["lines"], card["lines"]) << "from the title screen";
    EXPECT_EQ(later.lines[1]["lines"], card["lines"]) << "from the settings panel";
    EXPECT_EQ(later.lines[2]["active"], true) << "the settings panel stays open";
}

TEST_F(LeaderboardRuns, ARefusedSignInKeepsNothingAndShowsNothing) {
    const GameRun refused = run(
        "set store socialSignInFails 1\n"
        "load Game\nclick btnPlay\nkey escape\nseconds 3\nsend gate hurt 100000\nframes 2\n"
        "click PanelGameOver/panel/btnGC\nget card\n");
    ASSERT_EQ(refused.status, 0) << refused.err;
    ASSERT_EQ(refused.lines.size(), 1u) << refused.err;
    EXPECT_EQ(refused.lines[0]["showing"], false) << "the button does nothing visible";
    EXPECT_NE(refused.err.find("showLeaderboard"), std::string::npos);
    EXPECT_EQ(count(refused.err, "submitting score to GC..."), 0);

    const GameRun signedIn = run("set store socialSignInFails 0\nload MainMenu\nframes 2\nclick Canvas/btnGC\nget card\n");
    ASSERT_EQ(signedIn.status, 0) << signedIn.err;
    ASSERT_EQ(signedIn.lines.size(), 1u) << signedIn.err;
    EXPECT_EQ(signedIn.lines[0]["lines"], json::array({"No scores yet: finish a battle to put one here."}));
}

}  // namespace
