// The whole game as a player goes through it, on the real scenes through the real binary: the title
// screen, the fade to the campaign map, the first night chosen there, its tutorial, the battle won
// by hiring as the coins allow, the game-over panel, the next night started from it; then a later
// run of the game, which finds the progress stored, and a lost night retried.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using nlohmann::json;

// The fade takes 51 physics steps: about a second of game time at the menus' speed.
const std::string kThroughTheFade = "seconds 1.2\nframes 3\n";

class GameLoop : public gbtest::GameRunTest {};

TEST_F(GameLoop, FromTheTitleThroughTheMapToAWonNightAndOnToTheNext) {
    std::string script =
        "load MainMenu\n"
        "click Canvas/btnStart\n" + kThroughTheFade +
        "get state\n"
        "find PanelLevelMap\n"
        "click PanelLevelMap/map/btnPlay\n"
        "frames 80\n"  // in frames: the battle's tutorial stops game time as soon as it opens
        "get state\n"
        "find PanelTutor\n"
        "key escape\n"  // the tutorial gives way to the battle
        "get state\n";
    for (int i = 0; i < 150; ++i) script += "key 1\nkey 2\nseconds 2\n";
    script +=
        "get GameData\n"
        "find PanelGameOver/panel/bonus/txt_bonusNum\n"
        "find PanelGameOver/panel/board/totalscore/txt_totalscoreNum\n"
        "find PanelGameOver/panel/btnright/text\n"
        "click PanelGameOver/panel/btnright\n"
        "frames 90\n"
        "get state\n"
        "get GameData\n"
        "find PanelStartMenu\n";
    const GameRun r = run(script, "--headless --script - --seed 5");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 12u) << r.err;
    EXPECT_EQ(r.lines[0]["scene"], "LevelMenu");
    EXPECT_EQ(r.lines[1]["behaviours"]["PanelLevelMap"]["selected"], 0) << "the first night is the one on offer";
    EXPECT_EQ(r.lines[2]["scene"], "Game");
    EXPECT_EQ(r.lines[3]["active"], true) << "night 1 opens with the tutorial";
    EXPECT_EQ(r.lines[4]["timeScale"], 1.5);

    const json& won = r.lines[5];
    EXPECT_EQ(won["cLevel"], 0);
    EXPECT_EQ(won["isWin"], true) << won.dump();
    EXPECT_EQ(won["nCrystal"], 7);
    EXPECT_EQ(r.lines[6]["text"], "x7");
    EXPECT_EQ(r.lines[7]["text"], std::to_string(won["bestScore"].get<int>())) << "the final score as reported";
    EXPECT_EQ(r.lines[8]["text"], "Next Night");
    EXPECT_EQ(r.lines[9]["scene"], "Game");
    EXPECT_EQ(r.lines[9]["timeScale"], 1.5) << "the next night starts at once";
    EXPECT_EQ(r.lines[10]["cLevel"], 1);
    EXPECT_EQ(r.lines[11]["active"], false) << "no start menu on the way";

    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) EXPECT_NE(line.rfind("error:", 0), 0u) << line;

    // A later run of the game finds the win on disk and offers the second night.
    const GameRun later = run(
        "get store levelPassed\n"
        "get store cystalnum\n"
        "load LevelMenu\n"
        "find PanelLevelMap\n"
        "load Game\n"
        "click btnPlay\n"
        "seconds 2\n"
        "send basement hurt 5000\n"
        "frames 2\n"
        "find PanelGameOver/panel/bonus/txt_bonusNum\n"
        "find PanelGameOver/panel/btnright/text\n"
        "click PanelGameOver/panel/btnright\n"
        "frames 90\n"
        "get GameData\n");
    ASSERT_EQ(later.status, 0) << later.err;
    ASSERT_EQ(later.lines.size(), 6u) << later.err;
    EXPECT_EQ(later.lines[0], 1);
    EXPECT_EQ(later.lines[1], 7);
    EXPECT_EQ(later.lines[2]["behaviours"]["PanelLevelMap"]["selected"], 1);
    EXPECT_EQ(later.lines[3]["text"], "x0") << "a lost night pays nothing";
    EXPECT_EQ(later.lines[4]["text"], "Try Again");
    EXPECT_EQ(later.lines[5]["cLevel"], 1) << "the same night again";
    EXPECT_EQ(later.lines[5]["nCrystal"], 7);
}

}  // namespace
