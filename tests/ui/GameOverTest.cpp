// The game-over panel in a small world built from the battle scene's own part file, opened the way
// the battle controller opens it, with stand-ins for the fade and the upgrade shop.
#include <gtest/gtest.h>

#include "engine/UiSelectable.h"

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/musicScript.h"
#include "engine/AudioSource.h"
#include "engine/UiImage.h"
#include "engine/UiSystem.h"
#include "engine/UiText.h"
#include "ui/MenuBehaviours.h"
#include "ui/PanelGameOver.h"

namespace {

using ui::PanelGameOver;

// Stands in for the fade: records the codes of "returnTitle".
class FadeProbe : public eng::Behaviour {
public:
    // In order of arrival, so a fade asked for twice shows as two entries.
    std::vector<int> codes;
    static void describe(eng::ClassBuilder<FadeProbe>& c) { c.message("returnTitle", &FadeProbe::returnTitle); }
    void returnTitle(int code) { codes.push_back(code); }
};

// Stands in for the upgrade shop: counts the "refreshView" messages it gets, one expected for each
// opening.
class GameOverRefreshCounter : public eng::Behaviour {
public:
    int refreshes = 0;
    static void describe(eng::ClassBuilder<GameOverRefreshCounter>& c) {
        c.message("refreshView", &GameOverRefreshCounter::refreshView);
    }
    void refreshView() { ++refreshes; }
};

// A battle's end as the record holds it when the panel opens.
struct Battle {
    // The order of the fields matters, since the cases fill them by position: {true, 2, 2} sets
    // isWin, cLevel and levelPassed and leaves the rest at their defaults, which give a score of
    // 1200 + 300 - 95 = 1405.
    bool isWin;
    int cLevel, levelPassed;
    int timeelaspe = 95, unitScore = 1200, otherScore = 300, heroBuild = 14, enemyKilled = 9;
};

constexpr const char* kPanel = "PanelGameOver";

class GameOverTest : public coretest::CoreTest {
protected:
    GameOverTest() {
        // Behaviours, components and clips are registered before load(), because the scene file
        // refers to them by name.
        ui::registerMenuBehaviours(reg);
        reg.add<FadeProbe>("FadeProbe");
        reg.add<GameOverRefreshCounter>("GameOverRefreshCounter");
        eng::registerUiComponents(types);
        eng::registerAudioComponents(types);
        addSilentAudio(beepClips({"victory", "defeat"}));
        load();
        core::GameManager::getInstance(*world);  // finds the sound object, which stays for every later load
    }
    void load() {
        world->loadSceneNow(std::string(GB_SOURCE_DIR) + "/tests/fixtures/scenes/GameOver.json");
        // A frame of zero length gives the scene its first frame without any game time passing.
        world->frame(0);
    }
    // The body runs before the base class's members are destroyed, so the world goes while the
    // registries and the log it was built on are still there.
    ~GameOverTest() override { world.reset(); }

    // Loads the scene afresh and opens the panel on this battle's record, as the battle controller
    // does (activate, "refreshView" at once), from a running speed; then one frame, in which the
    // panel starts.
    void open(const Battle& b, double speed = 1.5) {
        // A fresh load is needed for every battle: the panel removes itself after the right
        // button, and the record is filled only after the load so that the values are those the
        // panel reads.
        load();
        core::GameData& d = core::GameData::getInstance(*world);
        d.isWin = b.isWin;
        d.isFail = !b.isWin;
        d.cLevel = b.cLevel;
        d.levelPassed = b.levelPassed;
        d.timeelaspe = b.timeelaspe;
        d.unitScore = b.unitScore;
        d.otherScore = b.otherScore;
        d.heroBuild = b.heroBuild;
        d.enemyKilled = b.enemyKilled;
        // The speed has to be in force before the panel starts, since the panel saves it into the
        // record and then sets its own.
        world->setTimeScale(speed);
        world->setActive(obj(kPanel), true);
        world->send(obj(kPanel).id(), "refreshView");
        world->frame(1.0 / 60.0);
    }
    std::string text(const std::string& path) {
        // Searches the object and what lies below it, so the path may name a button or a board row
        // and still give the label inside.
        return obj(std::string(kPanel) + "/panel/" + path).getInChildren<eng::UiText>(true)->text;
    }
    // As a click would: through the button's binding.
    void press(const std::string& button) {
        obj(std::string(kPanel) + "/panel/" + button).get<eng::UiSelectable>()->activate();
    }
    std::string tr(const std::string& key) { return core::Localization::Get(*world, key); }
    // The clips played so far on the sound object, which outlives scene loads.
    std::vector<std::string> sounds() {
        // Grows over a whole test, as the players of earlier battles are still listed; a caller
        // that wants one battle's sounds has to skip those from before. Players without a clip are
        // left out.
        std::vector<std::string> out;
        const eng::GameObject* music = world->findByPath("music");
        if (!music) return out;
        for (const eng::AudioSource* p : core::musicScript::playersOf(*music))
            if (p->clip()) out.push_back(p->clip()->name());
        return out;
    }
};

TEST_F(GameOverTest, ShowsTheResultsAndReportsTheFinalScore) {
    core::GameManager::getInstance(*world).isAuthored = true;
    social.authenticated = true;
    struct Case {
        const char* what;
        Battle battle;
        const char* time;
        const char* score;  // unit score + other score - seconds
        const char* bonus;
    };
    // The bonus follows from the first three fields: a win with cLevel equal to levelPassed is a
    // first win and gives x7, a win below it or in endless (cLevel -2) gives x4, and a loss x0.
    // The last two cases change the score: 40 + 2 - 0 = 42, and 200 + 0 - 310 = -110, which is
    // shown and kept as a negative number.
    const Case cases[] = {
        {"first win", {true, 2, 2}, "95s", "1405", "x7"},
        {"night won before", {true, 1, 3}, "95s", "1405", "x4"},
        {"endless win", {true, -2, 6}, "95s", "1405", "x4"},
        {"loss", {false, 2, 2}, "95s", "1405", "x0"},
        {"no time at all", {true, 0, 0, 0, 40, 2}, "0s", "42", "x7"},
        {"below zero", {false, 0, 0, 310, 200, 0}, "310s", "-110", "x0"},
    };
    std::vector<std::int64_t> reported;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.battle);
        EXPECT_EQ(text("board/timeused/txt_timeusedNum"), c.time);
        EXPECT_EQ(text("board/totalbuild/txt_totalbuildNum"), std::to_string(c.battle.heroBuild));
        EXPECT_EQ(text("board/totalkilled/txt_totalkilledNum"), std::to_string(c.battle.enemyKilled));
        EXPECT_EQ(text("board/unitscore/txt_unitscoreNum"), std::to_string(c.battle.unitScore));
        EXPECT_EQ(text("board/totalscore/txt_totalscoreNum"), c.score);
        EXPECT_EQ(text("bonus/txt_bonusNum"), c.bonus);
        // Kept as the last battle's score, not the best one: a lower later score replaces it.
        EXPECT_EQ(std::to_string(core::GameData::getInstance(*world).bestScore), c.score);
        reported.push_back(std::stoll(c.score));
    }
    // Only the scores are compared, in the order they were reported; a missing, doubled or
    // reordered report would make the lists differ.
    std::vector<std::int64_t> got;
    for (const auto& [score, id] : social.reports) got.push_back(score);
    EXPECT_EQ(got, reported) << "every battle is reported, also a lower score";
}

TEST_F(GameOverTest, TitleCaptionsAndRightLabelFollowTheResult) {
    struct Case {
        Battle battle;
        const char* title;
        const char* right;
        const char* ribbon;
        const char* sound;
    };
    // Nights count from 0, so cLevel 5 is the sixth and last: winning it offers the main menu,
    // while winning night 4 still continues even with all six passed. A loss gives "btnRetry" at
    // any of the levels tried, endless included.
    const Case cases[] = {
        {{true, 0, 0}, "missionAcc", "btnContinue", PanelGameOver::kRibbonWin, "victory"},
        {{true, 4, 6}, "missionAcc", "btnContinue", PanelGameOver::kRibbonWin, "victory"},
        {{true, 5, 5}, "missionAcc", "btnMainMenu", PanelGameOver::kRibbonWin, "victory"},
        {{false, 5, 5}, "missionFail", "btnRetry", PanelGameOver::kRibbonLose, "defeat"},
        {{false, 0, 0}, "missionFail", "btnRetry", PanelGameOver::kRibbonLose, "defeat"},
        {{false, -2, 6}, "missionFail", "btnRetry", PanelGameOver::kRibbonLose, "defeat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " level " + std::to_string(c.battle.cLevel));
        // The sound object keeps the clips of earlier cases, so the count before opening marks
        // where this battle's sounds begin.
        const std::size_t before = sounds().size();
        open(c.battle);
        EXPECT_EQ(text("ribbon/txt_title"), tr(c.title));
        EXPECT_EQ(text("btnright"), tr(c.right));
        EXPECT_EQ(obj(std::string(kPanel) + "/panel/ribbon").get<eng::UiImage>()->image, c.ribbon);
        const std::pair<const char*, const char*> captions[] = {
            {"board/totalbuild", "totalBuild"}, {"board/timeused", "timeUsed"}, {"board/totalkilled", "totalKilled"},
            {"board/unitscore", "unitScore"},   {"board/totalscore", "totalScore"}, {"bonus/txt_bonus", "bonus"}};
        for (const auto& [path, key] : captions) EXPECT_EQ(text(path), tr(key)) << path;
        // Half a second more of frames, so that a sound started again on a later frame would show
        // up in the list.
        for (int i = 0; i < 30; ++i) world->frame(1.0 / 60.0);
        const std::vector<std::string> all = sounds();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
                  std::vector<std::string>{c.sound})
            << "once per battle";
    }
}

TEST_F(GameOverTest, SavesTheSpeedInForceAndRunsGameTimeOnAtBattleSpeed) {
    // At 3.0 the saved speed and the one set behind the panel differ, so mixing up the two would
    // show. The record keeps its speed as a float, hence the comparison as floats.
    for (const double speed : {1.5, 3.0}) {
        SCOPED_TRACE(speed);
        open({true, 0, 0}, speed);
        EXPECT_FLOAT_EQ(core::GameData::getInstance(*world).timeScale, static_cast<float>(speed));
        EXPECT_EQ(world->timeScale(), PanelGameOver::kBehindTimeScale);
        // The back key changes nothing: the panel stays, and so does the speed.
        world->send(obj(kPanel).id(), "OnBack");
        world->frame(1.0 / 60.0);
        EXPECT_TRUE(obj(kPanel).activeInHierarchy());
        EXPECT_EQ(world->timeScale(), PanelGameOver::kBehindTimeScale);
    }
}

TEST_F(GameOverTest, RightButtonFadesToWhatFollowsTheResult) {
    constexpr int kNoPick = core::GameData::kNoPick;
    struct Case {
        const char* what;
        Battle battle;
        int cLevelAfter, code, picked;
    };
    // A win moves cLevel on by one and picks that night, as 2 becomes 3; a loss keeps the night
    // and picks it again. Winning the last night goes back to 0 with code -1 and no pick, which
    // leaves the choice to the start menu. Endless lost keeps -2, which is no campaign night, so
    // nothing is picked although the code is 3.
    const Case cases[] = {
        {"first win", {true, 0, 1}, 1, 3, 1},
        {"night won before", {true, 2, 4}, 3, 3, 3},
        {"last night won", {true, 5, 6}, 0, -1, kNoPick},
        {"loss", {false, 3, 3}, 3, 3, 3},
        {"loss of a night won before", {false, 1, 4}, 1, 3, 1},
        {"last night lost", {false, 5, 5}, 5, 3, 5},
        {"endless lost: the start menu chooses", {false, -2, 6}, -2, 3, kNoPick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // open() does not set pickedLevel, so it is cleared here; a pick left from the case before
        // could otherwise be taken for this one's.
        core::GameData::getInstance(*world).pickedLevel = kNoPick;
        open(c.battle);
        press("btnright");
        // Both presses fall between two frames, while the panel still exists. A second one that
        // counted would move cLevel on twice and leave two codes in the probe.
        press("btnright");  // a second press before the panel has gone changes nothing
        const core::GameData& d = core::GameData::getInstance(*world);
        EXPECT_EQ(d.cLevel, c.cLevelAfter);
        EXPECT_EQ(d.pickedLevel, c.picked);
        EXPECT_TRUE(obj("PanelFade").activeInHierarchy());
        EXPECT_EQ(behaviour<FadeProbe>("PanelFade").codes, std::vector<int>{c.code});
        // The panel is gone only after a frame has run, so this check has to come after it.
        world->frame(1.0 / 60.0);
        EXPECT_EQ(world->findByPath(kPanel), nullptr) << "the panel has removed itself";
    }
}

TEST_F(GameOverTest, LeftButtonOpensTheShopOverThePanelEveryTime) {
    open({true, 0, 1});
    // The second round shows that the shop is refreshed at each opening and not just the first:
    // the counter lives on while the shop is inactive, so it reads 1 and then 2.
    for (int i = 1; i <= 2; ++i) {
        press("btnleft");
        EXPECT_TRUE(obj("PanelUpgrade").activeInHierarchy());
        EXPECT_TRUE(obj("PanelUpgrade/btnUpgradeCLOSE").activeInHierarchy());
        EXPECT_EQ(behaviour<GameOverRefreshCounter>("PanelUpgrade").refreshes, i);
        EXPECT_TRUE(obj(kPanel).activeInHierarchy());
        world->setActive(obj("PanelUpgrade"), false);  // the shop closes
    }
    // Going to the shop is no change of scene, so the fade must not have been asked for anything.
    EXPECT_TRUE(behaviour<FadeProbe>("PanelFade").codes.empty());
}

}  // namespace
