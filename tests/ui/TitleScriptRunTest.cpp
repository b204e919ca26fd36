// The title screen through the real binary: what it shows, start through the fade to the campaign
// map, the more-games address from the settings, the mute toggles kept for the next run, and the
// question before quitting.
#include <gtest/gtest.h>

#include <string>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using gbtest::runGame;

// The fade is bracketed from both sides: after 45 steps the title is still the current scene, and
// after 10 more the map is. A change in the fade's length can therefore break either check.
TEST(TitleScriptRun, StartLeadsThroughTheFadeToTheMap) {
    const GameRun r = runGame(
        "load MainMenu\n"
        "find Canvas/btnStart/text\n"
        "find Canvas/btnMore\n"
        "find Canvas/ToggleMusic\n"
        "click Canvas/btnStart\n"
        "steps 45\n"
        "get state\n"
        "steps 10\n"
        "get state\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 5u) << r.err;
    EXPECT_EQ(r.lines[0]["text"], "Start");
    EXPECT_EQ(r.lines[1]["active"], false) << "no more-games address is set, so no button leads nowhere";
    // The toggle stands for mute, so off means that sound is heard.
    EXPECT_EQ(r.lines[2]["components"]["UiToggle"]["isOn"], false) << "music plays on a first start";
    EXPECT_EQ(r.lines[3]["scene"], "MainMenu");
    EXPECT_EQ(r.lines[4]["scene"], "LevelMenu");
}

TEST(TitleScriptRun, MoreGamesOpensOnlyAWebAddressFromTheSettings) {
    struct Case {
        const char* url;
        bool shown;
    };
    // The fifth address has an accepted scheme and is still refused, so the scheme alone does not
    // decide. The empty one stands for no setting.
    for (const Case c : {Case{"https://games.example/list?q=lane", true}, Case{"http://x.example", true},
                         Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                         Case{"https://a.example/$(rm -rf ~)", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        // The address is quoted in the script because one case contains spaces. The button is
        // clicked only where it should be visible.
        const GameRun r = runGame(std::string("set store moreGamesUrl \"") + c.url + "\"\nload MainMenu\nfind Canvas/btnMore\n" +
                                  (c.shown ? "click Canvas/btnMore\n" : ""));
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 1u) << r.err;
        EXPECT_EQ(r.lines[0]["active"], c.shown);
        if (c.shown) {
            // The address is looked for in the log, which must carry it unchanged, query included.
            EXPECT_NE(r.err.find(std::string("more games at ") + c.url), std::string::npos) << r.err;
        }
    }
}

class TitleRuns : public gbtest::GameRunTest {};

TEST_F(TitleRuns, MuteTogglesAreKeptAndQuitAsksFirst) {
    // Both ways to the question are tried, the back key and the quit button. The closing "get
    // state" must stay unanswered, which is why four lines are expected from five queries.
    const GameRun first = run(
        "load MainMenu\n"
        "click Canvas/ToggleMusic\n"
        "get GameData\n"
        "key escape\n"
        "find PanelExit\n"
        "click PanelExit/panel/btnNo\n"
        "find PanelExit\n"
        "click Canvas/btnQuit\n"
        "find PanelExit/panel/question\n"
        "click PanelExit/panel/btnYes\n"
        "get state\n");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.lines.size(), 4u) << "nothing runs after the player quits: " << first.err;
    // The value is 1 after muting, so here 1 means silenced, in step with the toggle being on.
    EXPECT_EQ(first.lines[0]["isSoundOn"], 1);
    EXPECT_EQ(first.lines[1]["active"], true) << "the back key asks before quitting";
    EXPECT_EQ(first.lines[2]["active"], false) << "no closes the question";
    EXPECT_EQ(first.lines[3]["text"], "Leave the game?\nYour progress is saved.");

    // This run touches no toggle: what it shows can only come from the state the first run stored.
    const GameRun second = run("load MainMenu\nfind Canvas/ToggleMusic\nget store sound\n");
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_EQ(second.lines.size(), 2u) << second.err;
    EXPECT_EQ(second.lines[0]["components"]["UiToggle"]["isOn"], true) << "the title shows the stored mute";
    EXPECT_EQ(second.lines[1], 1);
}

}  // namespace
