// The demo scene through the real binary: its buttons and toggle reach the demo panel behaviour,
// and the runner refuses the locked button as a player would find it.
#include <gtest/gtest.h>

#include <string>

#include "support/GameRun.h"

using gbtest::GameRun;
using gbtest::runGame;

TEST(DemoScene, WidgetsReachThePanelAndTheLockedButtonIsRefused) {
    const GameRun r = runGame(
        "load Demo\n"
        "click Canvas/Panel/ButtonSelf\n"
        "click Canvas/Panel/ButtonSeven\n"
        "click Canvas/Panel/Toggle\n"
        "find Canvas/Panel\n"
        "find Canvas/Panel/label\n"
        "find Canvas/Panel/Toggle/check\n"
        "click Canvas/Panel/ButtonLocked\n"
        "find Canvas/Panel\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 8: 'Canvas/Panel/ButtonLocked' is not interactable"), std::string::npos) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << "nothing runs after the bad line";
    const auto& panel = r.lines[0]["behaviours"]["DemoPanel"];
    EXPECT_EQ(panel["clicks"], 2);
    EXPECT_EQ(panel["lastObject"], "ButtonSelf");
    EXPECT_EQ(panel["lastNumber"], 7);
    EXPECT_EQ(panel["soundOn"], true);
    const std::string text = r.lines[1]["text"];
    EXPECT_NE(text.find("Clicks: 2"), std::string::npos) << text;
    EXPECT_NE(text.find("sound on"), std::string::npos) << text;
    EXPECT_EQ(r.lines[2]["active"], true) << "the checkmark shows while the toggle is on";
}

TEST(DemoScene, ATapOnAButtonPressesIt) {
    // With the scene's size-2 camera, world (-2.11, 0.11) is reference pixel (260, 340): the middle
    // of "Pick 7". World (2, 1) is open field.
    const GameRun r = runGame("load Demo\ntap -2.11 0.11\ntap 2 1\nfind Canvas/Panel\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0]["behaviours"]["DemoPanel"]["clicks"], 1);
    EXPECT_EQ(r.lines[0]["behaviours"]["DemoPanel"]["lastNumber"], 7);
}
