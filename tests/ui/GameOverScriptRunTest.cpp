// The end of a battle through the real binary: the game-over panel the battle controller opens, its
// figures against the record, and the right button's way on through the fade into the reloaded
// battle scene; then what a later run of the game finds stored.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using gbtest::GameRunner;
using nlohmann::json;

constexpr const char* kWin = "send gate hurt 100000\n";
constexpr const char* kLoss = "send basement hurt 5000\n";

struct Case {
    const char* what;
    const char* before;  // script lines up to the battle's first seconds
    const char* end;     // how the battle ends
    const char* bonus;
    const char* right;   // the right button's label
    int cLevelLeaving;   // as the fade starts
    // The reloaded scene: the night it plays (or offers), its speed, whether the start menu shows.
    int cLevelAfter;
    double timeScaleAfter;
    bool menuAfter;
    json storedPassed, storedCrystals;  // what the next run of the game finds
};

TEST(GameOverScriptRun, ThePanelShowsTheBattleAndLeadsOnThroughTheFade) {
    const Case cases[] = {
        {"first win of night 1", "load Game\nclick btnPlay\nkey escape\n", kWin, "x7", "Next Night", 1, 1, 1.5, false, 1, 7},
        // A night won before, replayed (as the campaign map will offer it): 4 crystals, then the
        // night after it, not the first night not yet won.
        {"night 2 won again", "set store levelPassed 3\nload Game\nclick btnPlay\nset GameData.cLevel 1\n", kWin, "x4",
         "Next Night", 2, 2, 1.5, false, 3, 4},
        {"night 2 lost when replayed", "set store levelPassed 3\nload Game\nclick btnPlay\nset GameData.cLevel 1\n", kLoss,
         "x0", "Try Again", 1, 1, 1.5, false, 3, nullptr},
        // The last night: back to the start menu, which offers the last night again.
        {"night 6 won", "set store levelPassed 5\nload Game\nclick btnPlay\n", kWin, "x7", "Main Menu", 0, 5, 0.0, true, 6,
         7},
        // Endless lost: the reloaded start menu starts the campaign night it chooses.
        {"endless lost", "set store levelPassed 6\nload Game\nclick btnEndless\n", kLoss, "x0", "Try Again", -2, 5, 1.5,
         false, 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameRunner runner;  // each case on a data folder of its own
        const GameRun r = runner.run(std::string(c.before) +
                                     "seconds 3\n" + c.end +
                                     "frames 1\n"  // the controller opens the panel, which fills in its figures
                                     "get GameData\n"
                                     "find PanelGameOver/panel/bonus/txt_bonusNum\n"
                                     "find PanelGameOver/panel/board/totalscore/txt_totalscoreNum\n"
                                     "frames 1\n"  // the panel starts: title, labels, speed
                                     "find PanelGameOver/panel/ribbon/txt_title\n"
                                     "find PanelGameOver/panel/btnright/text\n"
                                     "get state\n"
                                     "click PanelGameOver/panel/btnright\n"
                                     "get GameData\n"
                                     "frames 90\n"  // the fade's 51 steps at 1.5 and the load
                                     "get state\n"
                                     "get GameData\n"
                                     "find PanelStartMenu\n"
                                     "find PanelGameOver\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 11u) << r.err;

        const json& record = r.lines[0];
        EXPECT_EQ(record["isWin"], c.end == kWin);
        const int score = record["unitScore"].get<int>() + record["otherScore"].get<int>() - record["timeelaspe"].get<int>();
        EXPECT_EQ(record["bestScore"], score);
        EXPECT_EQ(r.lines[2]["text"], std::to_string(score));
        EXPECT_EQ(r.lines[1]["text"], c.bonus);

        EXPECT_EQ(r.lines[3]["text"], c.end == kWin ? "Victory! The Gate Is Broken" : "Defeat! The House Has Fallen");
        EXPECT_EQ(r.lines[4]["text"], c.right);
        EXPECT_EQ(r.lines[5]["timeScale"], 1.5) << "game time runs on behind the panel";
        EXPECT_EQ(r.lines[6]["cLevel"], c.cLevelLeaving);

        EXPECT_EQ(r.lines[7]["scene"], "Game");
        EXPECT_EQ(r.lines[7]["timeScale"], c.timeScaleAfter);
        EXPECT_EQ(r.lines[8]["cLevel"], c.cLevelAfter);
        EXPECT_EQ(r.lines[8]["isWin"], false) << "a new battle";
        EXPECT_EQ(r.lines[8]["gate_destroyed"], false);
        EXPECT_LE(r.lines[8]["timeelaspe"].get<int>(), 1);
        EXPECT_EQ(r.lines[9]["active"], c.menuAfter);
        EXPECT_EQ(r.lines[10]["active"], false) << "a fresh panel waits for the next battle's end";

        std::istringstream err(r.err);
        for (std::string line; std::getline(err, line);) EXPECT_NE(line.rfind("error:", 0), 0u) << line;

        const GameRun later = runner.run("get store levelPassed\nget store cystalnum\n");
        ASSERT_EQ(later.lines.size(), 2u) << later.err;
        EXPECT_EQ(later.lines[0], c.storedPassed);
        EXPECT_EQ(later.lines[1], c.storedCrystals);
    }
}

}  // namespace
