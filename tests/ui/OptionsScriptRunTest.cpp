// The options panel through the real binary: sliders and the toggle stored, the volumes reaching
// the audio system at once and at the next start, the panel showing what is stored, the back key,
// bad stored values, and the battle pausing when the window loses the focus.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using nlohmann::json;

constexpr const char* kOptions = "PanelOptions/panel/";
const std::string kOpen =
    "load Game\n"
    "click PanelStartMenu/panel/btnSettings\n"
    "click PanelSettings/panel/btnOptions\n";

bool active(const json& found) { return found["active"].get<bool>(); }
// What the background music's player was last given (its 0.5 times the music volume).
double heardMusic(const json& music) { return music["components"]["AudioSource"]["heard"].get<double>(); }
double sliderValue(const json& found) { return found["components"]["UiSlider"]["value"].get<double>(); }

class OptionsScriptRun : public gbtest::GameRunTest {};

TEST_F(OptionsScriptRun, ChangesAreStoredHeardAtOnceAndKeptForTheNextStart) {
    const std::string o = kOptions;
    GameRun r = run(kOpen + "find PanelOptions\nfind music\n" +
                    "slide " + o + "SliderMusic 40\nslide " + o + "SliderSfx 23\nslide " + o + "SliderScale 160\n" +
                    "click " + o + "TogglePause\n" +
                    "get store musicVolume\nget store sfxVolume\nget store uiScale\nget store pauseOnFocusLoss\n" +
                    "find music\nfind " + o + "txtSfxValue\n" +
                    "key escape\nfind PanelOptions\nfind PanelSettings\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 10u) << r.err;
    EXPECT_TRUE(active(r.lines[0])) << "the settings panel's options button opens it";
    EXPECT_DOUBLE_EQ(heardMusic(r.lines[1]), 0.5) << "full music volume by default";
    EXPECT_EQ(r.lines[2], 40);
    EXPECT_EQ(r.lines[3], 25) << "rounded to the slider's step of 5";
    EXPECT_EQ(r.lines[4], 150) << "the scale moves in steps of 25";
    EXPECT_EQ(r.lines[5], 0) << "the focus pause was on by default";
    EXPECT_NEAR(heardMusic(r.lines[6]), 0.2, 1e-6) << "the music hears its volume at once";
    EXPECT_EQ(r.lines[7]["text"], "25 %");
    EXPECT_FALSE(active(r.lines[8])) << "the back key closes the options";
    EXPECT_TRUE(active(r.lines[9])) << "and leaves the settings under them";

    // The next start: applied before the music starts, and the panel shows what is stored.
    r = run(kOpen + "find music\nfind " + o + "SliderMusic\nfind " + o + "SliderScale\nfind " + o + "TogglePause\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 4u) << r.err;
    EXPECT_NEAR(heardMusic(r.lines[0]), 0.2, 1e-6);
    EXPECT_DOUBLE_EQ(sliderValue(r.lines[1]), 40);
    EXPECT_DOUBLE_EQ(sliderValue(r.lines[2]), 150);
    EXPECT_FALSE(r.lines[3]["components"]["UiToggle"]["isOn"].get<bool>());
    EXPECT_EQ(r.err.find("options:"), std::string::npos) << "good values say nothing";
}

TEST_F(OptionsScriptRun, BadStoredValuesFallBackWithOneLineEach) {
    GameRun r = run(
        "set store musicVolume 150\nset store sfxVolume \"loud\"\nset store uiScale 50\nset store pauseOnFocusLoss 2\n");
    ASSERT_EQ(r.status, 0) << r.err;
    r = run(kOpen + "find music\nfind " + std::string(kOptions) + "txtScaleValue\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u) << r.err;
    EXPECT_DOUBLE_EQ(heardMusic(r.lines[0]), 0.5);
    EXPECT_EQ(r.lines[1]["text"], "100 %");
    for (const char* key : {"musicVolume", "sfxVolume", "uiScale", "pauseOnFocusLoss"}) {
        SCOPED_TRACE(key);
        const std::string line = std::string("options: stored ") + key + " is ";
        const std::size_t at = r.err.find(line);
        ASSERT_NE(at, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(line, at + 1), std::string::npos) << "one line, not more";
    }
}

TEST(OptionsFocusScriptRun, LosingTheFocusPausesARunningBattleWhenTheOptionIsOn) {
    const std::string battle = "load Game\nclick btnPlay\nkey escape\n";
    const std::string probe = "focus lost\nget state\nfind PanelGameMenu\n";
    struct Case {
        const char* what;
        std::string before;
        double timeScale;
        bool menu;
    };
    const Case cases[] = {
        {"a running battle: paused behind the menu", battle, 0, true},
        {"the option off: the battle goes on", "set store pauseOnFocusLoss 0\n" + battle, 1.5, false},
        {"the start menu: nothing to pause", "load Game\n", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameRun r = gbtest::runGame(c.before + probe);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 2u) << r.err;
        EXPECT_DOUBLE_EQ(r.lines[0]["timeScale"].get<double>(), c.timeScale);
        EXPECT_EQ(active(r.lines[1]), c.menu);
    }
}

}  // namespace

namespace {

// The scale label never claims a size the screen does not get: where the window holds the UI
// smaller than chosen, a note under the slider says how large it is.
TEST(OptionsScale, TheNoteSaysWhatTheWindowAllows) {
    struct Case {
        int stored;
        const char* size;
        const char* note;
    };
    for (const Case c : {Case{200, "1280x720", "113 % fits this window"}, Case{100, "1280x720", ""},
                         Case{75, "800x600", ""}}) {
        SCOPED_TRACE(c.stored);
        const gbtest::GameRun r = gbtest::runGame(
            "set store uiScale " + std::to_string(c.stored) +
                "\nset store levelPassed 1\nload Game\nclick PanelStartMenu/panel/btnSettings\n"
                "click PanelSettings/panel/btnOptions\nframes 2\nfind PanelOptions/panel/txtScaleNote\n",
            std::string("--headless --script - --size ") + c.size);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 1u) << r.err;
        EXPECT_EQ(r.lines[0]["text"], c.note);
    }
}

}  // namespace
