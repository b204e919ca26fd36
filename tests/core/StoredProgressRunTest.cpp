// Stored progress at and beyond its bounds, played through the real binary: a won night on the
// largest crystal balance, and upgrade levels beyond the upgrade rows.
#include <climits>
#include <sstream>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;

class StoredProgressRun : public gbtest::GameRunTest {};

// 2^31-1 crystals and a night won: the balance stays at 2^31-1 (the win's seven crystals are not
// added beyond it), nothing wraps, and the next run reads the same balance back.
TEST_F(StoredProgressRun, AWinOnTheLargestCrystalBalanceStaysAtIt) {
    const GameRun r = run(
        "set store cystalnum 2147483647\n"
        "set store levelPassed 1\n"
        "set store hero0state \"2147483647_9_6\"\n"
        "load Game\n"
        "click btnPlay\n"
        "seconds 2\n"
        "send gate hurt 100000\n"
        "frames 100\n"
        "get GameData\n"
        "find PanelGameOver/panel/bonus/txt_bonusNum\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u) << r.err;
    const nlohmann::json& d = r.lines[0];
    EXPECT_EQ(d["isWin"], true);
    EXPECT_EQ(d["nCrystal"], INT_MAX);
    EXPECT_EQ(d["levelPassed"], 2);
    EXPECT_EQ(d["hero0State"], nlohmann::json::array({6, 6, 6})) << "levels beyond the rows read as the top one";
    EXPECT_GE(d["bestScore"].get<int>(), 0);
    EXPECT_EQ(r.lines[1]["text"], "x7") << "the first win of this night shows its seven crystals";

    int stateLines = 0;
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) {
        stateLines += line.find("\"hero0state\" has a level above 6") != std::string::npos;
        EXPECT_EQ(line.find("runtime error"), std::string::npos) << line;
    }
    EXPECT_EQ(stateLines, 1) << r.err;

    const GameRun later = run("get store cystalnum\nget store levelPassed\nload MainMenu\nget GameData\n");
    ASSERT_EQ(later.lines.size(), 3u) << later.err;
    EXPECT_EQ(later.lines[0], INT_MAX);
    EXPECT_EQ(later.lines[1], 2);
    EXPECT_EQ(later.lines[2]["nCrystal"], INT_MAX);
}

}  // namespace
