// The start menu's labels as drawn at 1280x720 by the real binary: the longest night's play label
// fits its button on one line, and the locked looks say how they unlock.
#include <gtest/gtest.h>

#include <string>

#include "support/GameRun.h"

using gbtest::GameRun;
using gbtest::GameRunTest;

class StartMenuLabels : public GameRunTest {};

TEST_F(StartMenuLabels, TheSixthNightsPlayLabelFitsAndTheLocksSayHowTheyUnlock) {
    const std::string panel = "PanelStartMenu/panel/";
    const GameRun r = run("set store levelPassed 5\n"
                          "load Game\n"
                          "screenshot " + runner.dataDir() + "/menu.png\n"
                          "find " + panel + "btnPlay/text\n"
                          "find " + panel + "lockEndless/hint\n"
                          "set store levelPassed 0\n"
                          "load Game\n"
                          "screenshot " + runner.dataDir() + "/menu.png\n"
                          "find " + panel + "lockUpgradeShop/hint\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << r.err;
    const auto& play = r.lines[0];
    EXPECT_EQ(play["text"], "Play Night 6: Storm at the Gate");
    const auto& drawn = play["components"]["UiText"]["drawn"];
    EXPECT_EQ(drawn["lines"], 1);
    EXPECT_EQ(drawn["fits"], true);
    EXPECT_GE(drawn["size"].get<double>(), 27 * 0.6);
    EXPECT_EQ(r.lines[1]["text"], "Win all six nights");
    EXPECT_EQ(r.lines[1]["components"]["UiText"]["drawn"]["fits"], true);
    EXPECT_EQ(r.lines[2]["text"], "Win Night 1");
}
