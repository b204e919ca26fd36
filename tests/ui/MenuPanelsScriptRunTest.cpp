// The battle scene's pause menu, settings panel and tutorial through the real binary: the speed a
// pause returns to, the ways out through the fade, clearing progress, the mute toggles kept in step,
// the tutorial's pages, and the back key on each.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using gbtest::runGame;
using nlohmann::json;

constexpr const char* kMenu = "PanelGameMenu/panel/";
constexpr const char* kSettings = "PanelSettings/panel/";

// A night from the start menu, with the fast speed on, so that a pause has a speed of its own to
// keep. The first night's tutorial is passed with the back key.
const std::string kFastBattle =
    "load Game\n"
    "click btnPlay\n"
    "key escape\n"
    "click PanelTopBar/mainbg/ToggleSpeed\n";
const std::string kPause = "click PanelTopBar/mainbg/btnGameMenu\n";

std::string find(const std::string& path) { return "find " + path + "\n"; }
bool active(const json& found) { return found["active"].get<bool>(); }
double timeScale(const json& state) { return state["timeScale"].get<double>(); }

TEST(MenuPanelsScriptRun, APauseReturnsToTheSpeedTheBattleRanAtByButtonAndByBackKey) {
    const GameRun r = runGame(kFastBattle + kPause + "get state\n" + find("PanelGameMenu") + "click " + kMenu +
                              "btnResume\nget state\n" + find("PanelGameMenu") +
                              "key escape\nget state\n" + find("PanelGameMenu") +  // the back key pauses
                              "key escape\nget state\n" + find("PanelGameMenu"));  // and resumes
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 8u) << r.err;
    EXPECT_EQ(timeScale(r.lines[0]), 0.0) << "the menu button";
    EXPECT_TRUE(active(r.lines[1]));
    EXPECT_EQ(timeScale(r.lines[2]), 3.0) << "resume";
    EXPECT_FALSE(active(r.lines[3]));
    EXPECT_EQ(timeScale(r.lines[4]), 0.0) << "the back key in the battle";
    EXPECT_TRUE(active(r.lines[5]));
    EXPECT_EQ(timeScale(r.lines[6]), 3.0) << "the back key in the menu";
    EXPECT_FALSE(active(r.lines[7]));
}

// Restart from the pause menu: the battle scene is loaded again on the 51st physics step of the
// fade, which runs because the menu gave time back (the click's own frame runs the first step), and
// the same night starts at once, also a night other than the first not yet won (as one replayed
// from the map).
TEST(MenuPanelsScriptRun, RestartReloadsTheBattleAndStartsTheSameNightAtOnce) {
    const GameRun r = runGame(
        "set store levelPassed 3\n"
        "load Game\n"
        "click btnPlay\n"
        "set GameData.cLevel 1\n"
        "click h1\n"
        "seconds 3\n" +
        kPause + "click " + kMenu + "btnRetry\n"
        "get state\n"
        "steps 49\n" +
        find("PanelFade") + find("PanelTopBar/mainbg/TextTime") + "objects name=new_blademan\n"
        "steps 1\n"
        "frames 1\n" +
        find("PanelTopBar/mainbg/TextTime") + "objects name=new_blademan\n" + find("PanelStartMenu") +
        "get state\n"
        "get GameData\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 9u) << r.err;
    EXPECT_EQ(timeScale(r.lines[0]), 1.5) << "the fade runs at the battle's speed";
    const json& fade = r.lines[1]["behaviours"]["PanelFade"];
    EXPECT_EQ(fade["isFadeIn"], true) << "50 steps: not yet black";
    EXPECT_GT(fade["alpha"].get<double>(), 0.97);
    EXPECT_NE(r.lines[2]["text"], "00:00") << "still the old battle";
    EXPECT_EQ(r.lines[3].size(), 1u);
    EXPECT_EQ(r.lines[4]["text"], "00:00") << "a fresh clock";
    EXPECT_TRUE(r.lines[5].empty()) << "a fresh field";
    EXPECT_FALSE(active(r.lines[6])) << "the start menu is skipped";
    EXPECT_EQ(timeScale(r.lines[7]), 1.5);
    EXPECT_EQ(r.lines[8]["cLevel"], 1);
}

// Clearing progress from the pause menu of the fourth night, with upgrades 2_1_0 on one hero and
// 4 crystals: the three levels are refunded, nothing is won any more (also in the store, flushed),
// the tutorial opens at its first page with time still stopped and the tip names the first night.
// The tutorial's play then runs the battle at the record's reset speed, and the menu opens again
// on its normal group.
TEST(MenuPanelsScriptRun, ClearingProgressRefundsUpgradesAndStartsAgainFromTheFirstNight) {
    const GameRun r = runGame(
        "set store hero2state \"2_1_0\"\n"
        "set store cystalnum 4\n"
        "set store levelPassed 3\n"
        "load Game\n"
        "click btnPlay\n"
        "seconds 1\n" +
        kPause + "click " + kMenu + "btnClearProgress\nclick " + kMenu + "btnYes\n"
        "get GameData\n"
        "get store levelPassed\n"
        "get store hero2state\n"
        "get store cystalnum\n"
        "get state\n" +
        find("PanelTutor") + find("PanelTutor/tutor0") + find("PanelTip/text") + find("PanelGameMenu") +
        "click PanelTutor/btnNext\n"
        "key escape\n"  // the tutorial plays on
        "get state\n" +
        kPause + find(std::string(kMenu) + "btnResume") + find(std::string(kMenu) + "btnYes"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 12u) << r.err;
    const json& record = r.lines[0];
    EXPECT_EQ(record["nCrystal"], 7);
    EXPECT_EQ(record["hero2State"], json::array({0, 0, 0}));
    EXPECT_EQ(record["levelPassed"], 0);
    EXPECT_EQ(record["cLevel"], 0);
    EXPECT_EQ(record["nSuperBox"], 2) << "support boxes are kept";
    EXPECT_EQ(r.lines[1], 0);
    EXPECT_EQ(r.lines[2], "0_0_0");
    EXPECT_EQ(r.lines[3], 7);
    EXPECT_EQ(timeScale(r.lines[4]), 0.0);
    EXPECT_TRUE(active(r.lines[5]));
    EXPECT_EQ(r.lines[5]["behaviours"]["PanelTutorial"]["cPage"], 0);
    EXPECT_TRUE(active(r.lines[6]));
    EXPECT_EQ(r.lines[7]["text"], "Night 1: Last Light");
    EXPECT_FALSE(active(r.lines[8]));
    EXPECT_EQ(timeScale(r.lines[9]), 1.0);
    EXPECT_TRUE(active(r.lines[10]));
    EXPECT_FALSE(active(r.lines[11]));
}

// "No", or the back key, after "Clear progress" brings the normal group back and changes nothing.
TEST(MenuPanelsScriptRun, NoAfterClearProgressRestoresTheMenuAndKeepsTheProgress) {
    for (const char* answer : {"click PanelGameMenu/panel/btnNo\n", "key escape\n"}) {
        const std::string group = find(std::string(kMenu) + "btnResume") + find(std::string(kMenu) + "btnTutorial") +
                                  find(std::string(kMenu) + "btnYes") + find(std::string(kMenu) + "gameText") +
                                  find(std::string(kMenu) + "btnLevel");
        const GameRun r = runGame("set store hero0state \"1_0_0\"\n"
                                  "set store levelPassed 2\n"
                                  "load Game\n"
                                  "click btnPlay\n" +
                                  kPause + "get GameData\nclick " + kMenu + "btnClearProgress\n" + group + answer +
                                  group + "get GameData\nget store levelPassed\nget state\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 14u) << r.err;
        SCOPED_TRACE(answer);
        EXPECT_FALSE(active(r.lines[1]));
        EXPECT_FALSE(active(r.lines[2]));
        EXPECT_TRUE(active(r.lines[3]));
        EXPECT_TRUE(active(r.lines[4]));
        EXPECT_EQ(r.lines[4]["text"], "Clear all progress?\nYou start again from Night 1.\nCrystals spent on upgrades are refunded.");
        EXPECT_TRUE(active(r.lines[5])) << "the map belongs to neither group";
        EXPECT_TRUE(active(r.lines[6]));
        EXPECT_TRUE(active(r.lines[7]));
        EXPECT_FALSE(active(r.lines[8]));
        EXPECT_FALSE(active(r.lines[9]));
        EXPECT_TRUE(active(r.lines[10]));
        EXPECT_EQ(r.lines[11], r.lines[0]);
        EXPECT_EQ(r.lines[12], 2);
        EXPECT_EQ(timeScale(r.lines[13]), 0.0) << "the menu stays open";
    }
}

// The settings panel over the start menu: closing it (button or back key) keeps time stopped; its
// music toggle mutes, is stored and shows on the start menu and the top bar alike; restart resets
// the record, lets the fade run at its speed 1.0 and starts the first night at once.
TEST(MenuPanelsScriptRun, SettingsCloseKeepsTimeStoppedTogglesAgreeAndRestartRunsAtTheResetSpeed) {
    const std::string open = "click PanelStartMenu/panel/btnSettings\n";
    const GameRun r = runGame(
        "load Game\n" + open + find("PanelSettings") + "click " + kSettings + "btnResume\nframes 30\nget state\n" +
        find("PanelSettings") + open + "key escape\nframes 30\nget state\n" + find("PanelSettings") + open +
        "click " + kSettings + "ToggleMusic\n"
        "get store sound\n" +
        find("PanelTopBar/mainbg/ToggleMusic") + find("PanelStartMenu/panel/tglMusic") + "click " + kSettings +
        "btnRetry\n"
        "get state\n"
        "steps 51\n"
        "frames 1\n" +
        find("PanelStartMenu") + "get state\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 11u) << r.err;
    EXPECT_TRUE(active(r.lines[0]));
    EXPECT_EQ(timeScale(r.lines[1]), 0.0) << "closed by its button";
    EXPECT_FALSE(active(r.lines[2]));
    EXPECT_EQ(timeScale(r.lines[3]), 0.0) << "closed by the back key";
    EXPECT_FALSE(active(r.lines[4]));
    EXPECT_EQ(r.lines[5], 1) << "music muted";
    EXPECT_EQ(r.lines[6]["components"]["UiToggle"]["isOn"], true);
    EXPECT_EQ(r.lines[7]["components"]["UiToggle"]["isOn"], true);
    EXPECT_EQ(timeScale(r.lines[8]), 1.0);
    EXPECT_FALSE(active(r.lines[9])) << "the battle started at once";
    EXPECT_EQ(timeScale(r.lines[10]), 0.0) << "the first night's tutorial stops it";
}

// Clearing progress from the settings panel: the start menu behind it takes the cleared progress
// (the first night on offer, the upgrade shop no longer offered), and the tutorial the clear opens
// plays back onto the start menu without running game time; the first night then starts as usual.
TEST(MenuPanelsScriptRun, ClearingFromTheSettingsRefreshesTheStartMenuAndKeepsTimeStopped) {
    const GameRun r = runGame(
        "set store levelPassed 3\n"
        "load Game\n" +
        find("PanelStartMenu/panel/btnUpgradeShop") +
        "click PanelStartMenu/panel/btnSettings\n"
        "click " + kSettings + "btnClearProgress\n"
        "click " + kSettings + "btnYes\n" +
        find("PanelSettings") + find("PanelStartMenu/panel/btnPlay/text") + find("PanelStartMenu/panel/btnUpgradeShop") +
        find("PanelTutor") +
        "key escape\n"  // the tutorial's play
        "frames 30\n"
        "get state\n"
        "click btnPlay\n"
        "get GameData\n" +
        find("PanelTutor"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 8u) << r.err;
    EXPECT_TRUE(active(r.lines[0]));
    EXPECT_FALSE(active(r.lines[1]));
    EXPECT_EQ(r.lines[2]["text"], "Play Night 1: Last Light");
    EXPECT_FALSE(active(r.lines[3]));
    EXPECT_TRUE(active(r.lines[4]));
    EXPECT_EQ(timeScale(r.lines[5]), 0.0) << "the start menu still shows";
    EXPECT_EQ(r.lines[6]["cLevel"], 0);
    EXPECT_EQ(r.lines[6]["timeScale"], 1.5) << "the tutorial keeps the battle's speed";
    EXPECT_TRUE(active(r.lines[7]));
}

// The tutorial opened by the start menu on the first night: it keeps the battle's speed 1.5 and
// stops time; the pages are walked with the buttons and their keys; play gives the speed back.
TEST(MenuPanelsScriptRun, TheTutorialWalksItsFourPagesAndPlayResumesTheBattle) {
    struct Step {
        const char* command;  // "" for the opening
        int page;
        bool prevTouchable, nextShown, playShown;
    };
    const Step walk[] = {
        {"", 0, false, true, false},
        {"click PanelTutor/btnNext", 1, true, true, false},
        {"key right", 2, true, true, false},
        {"click PanelTutor/btnNext", 3, true, false, true},
        {"key left", 2, true, true, true},
        {"click PanelTutor/btnPrev", 1, true, true, true},
        {"key left", 0, false, true, true},
    };
    std::string script = "load Game\nclick btnPlay\nget state\nget GameData\n";
    for (const Step& s : walk) {
        script += std::string(s.command) + "\n";
        script += find("PanelTutor") + find("PanelTutor/btnPrev") + find("PanelTutor/btnNext") +
                  find("PanelTutor/btnPlay");
        for (int page = 0; page < 4; ++page) script += find("PanelTutor/tutor" + std::to_string(page));
    }
    script += "key return\nget state\n" + find("PanelTutor");
    const GameRun r = runGame(script);
    ASSERT_EQ(r.status, 0) << r.err;
    constexpr std::size_t perStep = 8;
    ASSERT_EQ(r.lines.size(), 2 + std::size(walk) * perStep + 2) << r.err;
    EXPECT_EQ(timeScale(r.lines[0]), 0.0);
    EXPECT_EQ(r.lines[1]["timeScale"], 1.5);
    for (std::size_t i = 0; i < std::size(walk); ++i) {
        const Step& s = walk[i];
        SCOPED_TRACE(std::string("after '") + s.command + "'");
        const json* l = &r.lines[2 + i * perStep];
        EXPECT_EQ(l[0]["behaviours"]["PanelTutorial"]["cPage"], s.page);
        EXPECT_TRUE(active(l[1])) << "previous is greyed, never hidden";
        EXPECT_EQ(l[1]["components"]["UiButton"]["interactable"], s.prevTouchable);
        EXPECT_EQ(active(l[2]), s.nextShown);
        EXPECT_EQ(active(l[3]), s.playShown);
        for (int page = 0; page < 4; ++page) EXPECT_EQ(active(l[4 + page]), page == s.page) << "page " << page;
    }
    const json* end = &r.lines[2 + std::size(walk) * perStep];
    EXPECT_EQ(timeScale(end[0]), 1.5);
    EXPECT_FALSE(active(end[1]));
}

}  // namespace

namespace {

// Once a change of scene is under way the back key opens no pause menu behind the fade's cover,
// which would hold the screen half dark.
TEST(MenuPanelsScriptRun, TheBackKeyDuringAFadeLeavesTheFadeToFinish) {
    const GameRun r = runGame(kFastBattle + kPause + "click " + kMenu + "btnRetry\nframes 5\nkey escape\n" +
                              find("PanelGameMenu") + "frames 60\n" + find("PanelTutor") + find("PanelStartMenu"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << r.err;
    EXPECT_FALSE(active(r.lines[0])) << "no pause while the screen darkens";
    EXPECT_TRUE(active(r.lines[1])) << "the first night was loaded again and started, with its tutorial";
    EXPECT_FALSE(active(r.lines[2]));
}

}  // namespace
