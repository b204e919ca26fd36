// The battle scene's start menu through the real binary: the menu that "Game" opens with, play and
// endless by clicking, and the tip.
#include <gtest/gtest.h>

#include <string>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using gbtest::runGame;

// Only the get and find commands print a line, so these thirteen commands give the eight lines
// checked below, in script order.
TEST(StartMenuScriptRun, GameOpensOnTheMenuAndPlayStartsTheFirstNight) {
    const GameRun r = runGame(
        "load Game\n"
        "get state\n"
        "find PanelStartMenu/panel/btnEndless\n"
        "find PanelStartMenu/panel/btnPlay/text\n"
        "click btnPlay\n"
        "key escape\n"  // past the first night's tutorial
        "get state\n"
        "find PanelStartMenu\n"
        "find PanelTip/text\n"
        "send PanelTip notUnlocked 2\n"
        "find PanelTip/text\n"
        "frames 101\n"
        "find PanelTip\n");
    // The status goes first, with the error text, and the size is asserted before any indexing, so
    // a failed script stops here rather than reading past the end.
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 8u) << r.err;
    EXPECT_EQ(r.lines[0]["timeScale"], 0.0) << "the menu stops time";
    EXPECT_EQ(r.lines[1]["active"], false) << "endless stays locked on a fresh start";
    EXPECT_EQ(r.lines[2]["text"], "Play Night 1: Last Light");
    // The first night's tutorial holds time at 0 until the back key closes it, so 1.5 shows that
    // both menu and tutorial have let go.
    EXPECT_EQ(r.lines[3]["timeScale"], 1.5);
    EXPECT_EQ(r.lines[4]["active"], false);
    EXPECT_EQ(r.lines[5]["text"], "Night 1: Last Light");
    // The message replaces the night's name in the same tip and starts its fade again; the 101
    // frames after it are counted from there.
    EXPECT_EQ(r.lines[6]["text"], "Unlocks on Night 2");
    EXPECT_EQ(r.lines[7]["active"], false) << "the tip has faded out";
}

// The script has a single key escape, and both results must come from it: the tip is gone, and the
// pause menu is open with time at 0. A tip that used up the key would leave the battle running.
TEST(StartMenuScriptRun, TheBackKeyTakesAShowingTipAwayAndGoesOnToTheBattle) {
    // Night 2: no tutorial opens, so the night's name is the topmost thing over the running battle.
    const GameRun r = runGame("set store levelPassed 1\nload Game\nclick btnPlay\nfind PanelTip\nkey escape\n"
                              "find PanelTip\nget state\nfind PanelGameMenu\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 4u) << r.err;
    EXPECT_EQ(r.lines[0]["active"], true) << "the night's name shows";
    EXPECT_EQ(r.lines[1]["active"], false) << "the tip goes at once";
    EXPECT_EQ(r.lines[2]["timeScale"], 0.0) << "and the same press pauses the battle";
    EXPECT_EQ(r.lines[3]["active"], true);
}

TEST(StartMenuScriptRun, AllNightsWonOffersTheLastAndEndless) {
    // Six wins would give index 6, but the nights end at index 5, so play offers Night 6 again.
    const GameRun r = runGame(
        "set store levelPassed 6\n"
        "load Game\n"
        "find PanelStartMenu/panel/btnPlay/text\n"
        "find PanelStartMenu/panel/lockEndless\n"
        "click btnEndless\n"
        "get GameData\n"
        "get state\n"
        "find PanelTip\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 5u) << r.err;
    EXPECT_EQ(r.lines[0]["text"], "Play Night 6: Storm at the Gate");
    EXPECT_EQ(r.lines[1]["active"], false) << "the locked look gives way to the button";
    // Endless is stored as level -2, outside the range of the nights, which is why no level name
    // goes with it.
    EXPECT_EQ(r.lines[2]["cLevel"], -2);
    EXPECT_EQ(r.lines[3]["timeScale"], 1.5);
    EXPECT_EQ(r.lines[4]["active"], false) << "endless shows no level name";
}

}  // namespace
