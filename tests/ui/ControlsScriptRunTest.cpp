// The controls panel of the battle scene as the game ships it, played by the headless runner of the
// real binary: a key changed there is stored by its physical key and hires after a restart; taken
// and reserved keys are refused, Escape ends a capture, the defaults come back, and bad stored keys
// fall back to the defaults.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <string>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using gbtest::GameRunTest;

constexpr const char* kOpen = "load Game\nclick btnSettings\nclick btnControls\n";
const std::string kRows = "PanelControls/panel/rows/";
const std::string kStatus = "find PanelControls/panel/txtStatus\n";

// The panel's `capturing` field as JSON text; "-1" means that no row is waiting for a key.
std::string capturing(const nlohmann::json& panel) { return panel["behaviours"]["PanelControls"]["capturing"].dump(); }

class ControlsScriptRun : public GameRunTest {};

// Both runs use the fixture's one runner and so the same data folder: the second process finds the
// key that the first one stored, which is what makes it a restart.
TEST_F(ControlsScriptRun, TheBlademansNewKeyIsStoredAndHiresAfterARestart) {
    const GameRun set = run(std::string(kOpen) + "click " + kRows + "row_hire1/btnChange\n" +
                            "find " + kRows + "row_hire1/key/text\n"
                            "key 2\n" + kStatus +  // the pistolman's key: refused, the capture goes on
                            "key k\n" + kStatus +
                            "find PanelControls\n"
                            "get store key.hire1\n"
                            "find Icons/h1\n");
    ASSERT_EQ(set.status, 0) << set.err;
    ASSERT_EQ(set.lines.size(), 6u) << set.err;
    // The row's key text is read while the capture is still waiting, so it shows the prompt and
    // not a key.
    EXPECT_EQ(set.lines[0]["text"], "Press a key\u2026");
    EXPECT_EQ(set.lines[1]["text"], "2 is already the key of Hire Pistolman. Press another key, or Escape to cancel.");
    EXPECT_EQ(set.lines[2]["text"], "Hire Blademan is now on K.");
    EXPECT_EQ(capturing(set.lines[3]), "-1");
    // The store holds the SDL scancode as a number, while the shortcut component checked below
    // holds the key's name, "k".
    EXPECT_EQ(set.lines[4], SDL_SCANCODE_K);
    EXPECT_EQ(set.lines[5]["components"]["UiShortcut"]["keys"], nlohmann::json::array({"k"})) << "applied at once";

    const GameRun play = run(
        "load Game\n"
        "find Icons/h1/key\n"
        "click btnPlay\n"
        "key escape\n"  // past the first night's tutorial
        "key 1\n"
        "get GameData\n"
        "key k\n"
        "get GameData\n");
    ASSERT_EQ(play.status, 0) << play.err;
    ASSERT_EQ(play.lines.size(), 3u) << play.err;
    EXPECT_EQ(play.lines[0]["text"], "K") << "the badge names the key";
    EXPECT_EQ(play.lines[1]["heroBuild"], 0) << "1 no longer hires";
    // The coins are read after the "1" that hires nobody and before the "k" that does, so the
    // difference is the price of one blademan, 20, whatever sum the night starts with.
    const int coins = play.lines[1]["coin"];
    EXPECT_EQ(play.lines[2]["heroBuild"], 1);
    EXPECT_EQ(play.lines[2]["coin"], coins - 20);
}

// Two captures on the same row: the first meets a reserved key and is cancelled, so nothing may be
// stored; the second sets G, which gives the reset something to undo. The order matters, since the
// null read from the store is only expected before G is set.
TEST_F(ControlsScriptRun, ReservedKeysAreRefusedEscapeCancelsAndResetRestoresTheDefaults) {
    const std::string speed = kRows + "row_speed/";
    const GameRun r = run(std::string(kOpen) + "click " + speed + "btnChange\n" +
                          "key f11\n" + kStatus +
                          "key escape\n" + kStatus +
                          "find PanelControls\n"
                          "get store key.speed\n"
                          "click " + speed + "btnChange\n" +
                          "key g\n"
                          "find PanelTopBar/mainbg/ToggleSpeed/key\n"
                          "click PanelControls/panel/btnReset\n" +
                          kStatus +
                          "get store key.speed\n"
                          "find " + speed + "key/text\n" +
                          "find PanelTopBar/mainbg/ToggleSpeed\n"
                          "key escape\n"  // no capture: the back key closes the panel
                          "find PanelSettings/panel\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 10u) << r.err;
    EXPECT_EQ(r.lines[0]["text"], "F11 is kept for the game itself. Press another key.");
    EXPECT_EQ(r.lines[1]["text"], "Cancelled: Game speed keeps F.");
    // The Escape that cancels is used up by the capture, so the panel is still active here; only
    // the last Escape of the script, sent with no capture running, reaches the panel itself.
    EXPECT_EQ(r.lines[2]["active"], true) << "Escape ended the capture, not the panel";
    EXPECT_EQ(capturing(r.lines[2]), "-1");
    EXPECT_TRUE(r.lines[3].is_null()) << "nothing stored";
    EXPECT_EQ(r.lines[4]["text"], "G");
    EXPECT_EQ(r.lines[5]["text"], "Every key is back to its default.");
    // After the reset the store holds the default's scancode; the entry does not go back to null
    // as it was before the first change.
    EXPECT_EQ(r.lines[6], SDL_SCANCODE_F);
    EXPECT_EQ(r.lines[7]["text"], "F");
    EXPECT_EQ(r.lines[8]["components"]["UiShortcut"]["keys"], nlohmann::json::array({"f"}));
    EXPECT_EQ(r.lines[9]["active"], true) << "the settings panel stays under it";
}

TEST_F(ControlsScriptRun, BadStoredKeysFallBackToTheDefaults) {
    struct Case {
        const char* stored;
        const char* why;
    };
    // Each value is bad in a different way: wrong JSON type, a reserved key, a number past SDL's
    // 512 scancodes, a number within them that names no key, and a valid key that another row
    // already has.
    const Case cases[] = {
        {"\"k\"", "a string"},
        {"41", "Escape"},
        {"600", "no scancode"},
        {"3", "a scancode without a key"},
        {"31", "the pistolman's key (2)"},
    };
    std::string script;
    // All cases share one process: each stores its value and loads the scene again, so the keys
    // are read anew. Only the "find" prints, which gives one line per case and lets line i belong
    // to cases[i].
    for (const Case& c : cases) script += std::string("set store key.hire1 ") + c.stored + "\nload Game\nfind Icons/h1\n";
    const GameRun r = run(script);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), std::size(cases)) << r.err;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(r.lines[i]["components"]["UiShortcut"]["keys"], nlohmann::json::array({"1"})) << cases[i].why;
    // Searches the whole log, so it holds as soon as one of the refused values is reported with
    // its setting's name.
    EXPECT_NE(r.err.find("'key.hire1'"), std::string::npos) << "one log line names the setting";
}

}  // namespace
