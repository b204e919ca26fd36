// Every label of the title screen, the support-box shop, the start menu, the settings, the options,
// the controls, the tutorial, the pause menu, a battle's tip, the game-over panel (won and lost),
// the upgrade shop with its reset question and its free-crystals offer, and the campaign map fits its rect
// at 1280x720 in every language whose table ships: the test reads what the real binary's draw made
// of each label (the `labels` command), not pixels.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "core/Languages.h"
#include "support/GameRun.h"

namespace {

using gbtest::GameRun;

struct View {
    const char* what;
    const char* steps;  // from the start of a run to the view
};

const View kViews[] = {
    {"title screen", "load MainMenu\n"},
    {"support-box shop", "load MainMenu\nclick Canvas/btnShop\n"},
    {"start menu", "set store levelPassed 6\nload Game\n"},
    {"settings", "load Game\nclick PanelStartMenu/panel/btnSettings\n"},
    {"options", "load Game\nclick PanelStartMenu/panel/btnSettings\nclick PanelSettings/panel/btnOptions\n"},
    {"controls", "load Game\nclick PanelStartMenu/panel/btnSettings\nclick PanelSettings/panel/btnControls\n"},
    {"tutorial", "load Game\nclick PanelStartMenu/panel/btnSettings\nclick PanelSettings/panel/btnTutorial\n"},
    {"pause menu", "load Game\nclick btnPlay\nkey escape\nkey escape\n"},
    {"battle tip", "load Game\nclick btnPlay\nkey escape\nseconds 1\nclick Icons/superBox\n"},
    {"game over, won", "load Game\nclick btnPlay\nkey escape\nseconds 3\nsend gate hurt 100000\nframes 2\n"},
    {"game over, lost", "load Game\nclick btnPlay\nkey escape\nseconds 3\nsend basement hurt 5000\nframes 2\n"},
    {"upgrade shop", "set store levelPassed 1\nload Game\nclick PanelStartMenu/panel/btnUpgradeShop\n"},
    {"reset upgrades question",
     "set store levelPassed 1\nload Game\nclick PanelStartMenu/panel/btnUpgradeShop\nclick PanelUpgrade/panel/btnReset\n"},
    {"free-crystals offer",
     "set store levelPassed 1\nload Game\nclick PanelStartMenu/panel/btnUpgradeShop\nclick PanelUpgrade/panel/btnFreeExp\n"},
    {"campaign map", "set store levelPassed 3\nload LevelMenu\n"},
};

TEST(LabelFitScriptRun, EveryLabelFitsInEveryShippedLanguage) {
    int languages = 0;
    for (const auto& language : core::Languages::all()) {
        if (!std::filesystem::exists(std::string(GB_SOURCE_DIR) + "/assets/lang/" + language.file)) continue;
        ++languages;
        for (const View& v : kViews) {
            SCOPED_TRACE(std::string(language.code) + ", " + v.what);
            const GameRun r = gbtest::runGame(std::string(v.steps) + "screenshot /dev/null\nlabels\n",
                                              std::string(gbtest::kHeadlessScript) + " --seed 3 --language " + language.code);
            ASSERT_EQ(r.status, 0) << r.err;
            ASSERT_EQ(r.lines.size(), 1u) << r.err;
            int drawn = 0;
            for (const auto& label : r.lines[0]) {
                if (!label.contains("drawn")) continue;
                ++drawn;
                EXPECT_TRUE(label["drawn"]["fits"].get<bool>())
                    << label["path"].get<std::string>() << " overflows: \"" << label["text"].get<std::string>() << "\" at "
                    << label["drawn"]["size"] << " px";
            }
            EXPECT_GT(drawn, 2) << "the view shows its labels";
        }
    }
    EXPECT_GE(languages, 1) << "English ships";
}

}  // namespace
