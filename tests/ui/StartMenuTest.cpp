// The start menu and the tip in a small world built from the battle scene's own part files, with
// stand-ins for the panels they open.
#include <gtest/gtest.h>

#include <string>

#include "core/CoreFixture.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiSystem.h"
#include "engine/UiText.h"
#include "engine/UiToggle.h"
#include "ui/MenuBehaviours.h"
#include "ui/PanelFade.h"
#include "ui/PanelStartMenu.h"
#include "ui/PanelTip.h"

namespace {

// Stands in for the wave generator: the menu only enables it.
class LevelGeneratorStub : public eng::Behaviour {
public:
    // Nothing to describe: the stub has no fields or messages, and the tests read only its enabled
    // flag.
    static void describe(eng::ClassBuilder<LevelGeneratorStub>&) {}
};

// Stands in for the top bar, the shop and the settings panel: counts their redraws.
class RefreshCounter : public eng::Behaviour {
public:
    int refreshes = 0;
    // Binds the message name to the method, so a refreshView sent through the world raises the
    // count.
    static void describe(eng::ClassBuilder<RefreshCounter>& c) { c.message("refreshView", &RefreshCounter::refreshView); }
    void refreshView() { ++refreshes; }
};

// Built on the source directory given by the build, so the tests find the scenes from any working
// directory.
const std::string kScenes = std::string(GB_SOURCE_DIR) + "/tests/fixtures/scenes/";

class StartMenuTest : public coretest::CoreTest {
protected:
    StartMenuTest() {
        ui::registerMenuBehaviours(reg);
        // The stub takes the name the scene files use, so they load unchanged and get it in place
        // of the real generator.
        reg.add<LevelGeneratorStub>("LevelGenerator");
        reg.add<RefreshCounter>("RefreshCounter");
        eng::registerUiComponents(types);
    }

    // Loads the scene with that much progress stored and runs its first frame, from a running
    // speed, so that a stop is the menu's doing.
    void open(int levelPassed, const std::string& scene = "MenuStart.json") {
        // Progress must be stored before the scene loads, because the menu chooses its level and
        // buttons from it by the end of the first frame.
        store.setInt("levelPassed", levelPassed);
        world->setTimeScale(1.5);
        world->loadSceneNow(kScenes + scene);
        world->frame(1.0 / 60.0);
    }
    // Looks at the whole parent chain, so a button under a closed panel counts as hidden even if
    // its own flag is still set.
    bool active(const std::string& path) { return obj(path).activeInHierarchy(); }
    // The true lets the search reach inactive objects: the tests also read the labels of locked
    // buttons, such as endless with no night won.
    std::string text(const std::string& path) { return obj(path).getInChildren<eng::UiText>(true)->text; }
    // What a player's click on the button does, then one frame.
    void click(const std::string& path) {
        // A failed ASSERT leaves only this helper, not the test that called it; the failure is
        // recorded and the test goes on without the click.
        ASSERT_TRUE(active(path)) << path << " is not on screen";
        // Fetched as UiSelectable, so the same helper works buttons and mute toggles. It activates
        // the object directly, with no pointer position, so a panel lying over it does not block
        // the click.
        obj(path).get<eng::UiSelectable>()->activate();
        world->frame(1.0 / 60.0);
    }
    bool generatorEnabled() { return obj("enemy").get<LevelGeneratorStub>()->enabled(); }
    int refreshes(const std::string& path) { return obj(path).get<RefreshCounter>()->refreshes; }
    std::string tr(const std::string& key) { return core::Localization::Get(*world, key); }

    static constexpr const char* kMenu = "PanelStartMenu";
    static constexpr const char* kPlay = "PanelStartMenu/panel/btnPlay";
    static constexpr const char* kEndless = "PanelStartMenu/panel/btnEndless";
    static constexpr const char* kShop = "PanelStartMenu/panel/btnUpgradeShop";
    static constexpr const char* kSettings = "PanelStartMenu/panel/btnSettings";
};

// levelPassed counts the nights won, while level is an index from 0, so with n nights won the next
// one has index n, up to the last index, 5.
struct Progress {
    int levelPassed;
    int level;         // offered
    bool shop, endless;  // offered
};

// The three rows are a fresh start, the middle and the end: 0 wins offer level 0, 3 wins level 3,
// and 6 wins stay at level 5 with endless open.
TEST_F(StartMenuTest, StopsTimeAndOffersTheFirstLevelNotYetWon) {
    for (const Progress p : {Progress{0, 0, false, false}, Progress{3, 3, true, false}, Progress{6, 5, true, true}}) {
        SCOPED_TRACE("levelPassed " + std::to_string(p.levelPassed));
        // Each row gets its own session, so that neither the record nor the scene of the row
        // before can make it pass.
        newSession(platform);
        core::GameData::getInstance(*world).cLevel = 0;  // what a game-over panel may leave behind
        open(p.levelPassed);
        EXPECT_EQ(world->timeScale(), 0.0);
        EXPECT_EQ(core::GameData::getInstance(*world).cLevel, p.level);
        const std::string name = tr("levelname" + std::to_string(p.level));
        // A missing key comes back as the key itself. Without this check the label comparisons
        // below would also pass with an empty table, as both sides would hold the same raw key.
        EXPECT_NE(name, "levelname" + std::to_string(p.level)) << "the language table is loaded";
        EXPECT_EQ(text(kPlay), tr("btnPlay") + " " + name);
        EXPECT_EQ(text("PanelStartMenu/panel/txtLevel"), name);
        EXPECT_EQ(active(kShop), p.shop);
        EXPECT_EQ(active("PanelStartMenu/panel/lockUpgradeShop"), !p.shop) << "the locked look stands in for it";
        EXPECT_EQ(active(kEndless), p.endless);
        EXPECT_EQ(active("PanelStartMenu/panel/lockEndless"), !p.endless);
        EXPECT_EQ(text(kEndless), tr("btnEndless"));
        EXPECT_EQ(text(kShop), tr("btnUpgradeShop"));
        EXPECT_TRUE(active(kMenu));
        EXPECT_FALSE(generatorEnabled()) << "no waves before play";
        // Frames go on while time is stopped, but physics steps must not: ten frames have to leave
        // the count where it was.
        const long long steps = world->stepCount();
        for (int i = 0; i < 10; ++i) world->frame(1.0 / 60.0);
        EXPECT_EQ(world->stepCount(), steps) << "no game time passes behind the menu";
    }
}

// Progress 0 and 3 differ in one result only, the tutorial; speed, tip, generator and top bar must
// come out the same.
TEST_F(StartMenuTest, PlayStartsTheLevelWithTutorialOnlyOnTheFirst) {
    for (const int passed : {0, 3}) {
        SCOPED_TRACE("levelPassed " + std::to_string(passed));
        newSession(platform);
        open(passed);
        click(kPlay);
        EXPECT_EQ(world->timeScale(), 1.5);
        EXPECT_FALSE(active(kMenu));
        EXPECT_EQ(active("PanelTutor"), passed == 0);
        ASSERT_TRUE(active("PanelTip"));
        EXPECT_EQ(text("PanelTip"), tr("levelname" + std::to_string(passed)));
        EXPECT_TRUE(generatorEnabled());
        // Exactly one redraw: 0 would leave the top bar with old values, and 2 would mean the
        // start ran twice.
        EXPECT_EQ(refreshes("PanelTopBar"), 1);
        EXPECT_EQ(core::GameData::getInstance(*world).cLevel, passed);
    }
}

TEST_F(StartMenuTest, EndlessStartsLevelMinusTwoWithoutTipOrTutorial) {
    // Six wins are needed, since click refuses a button that is not on screen.
    open(6);
    click(kEndless);
    EXPECT_EQ(core::GameData::getInstance(*world).cLevel, ui::PanelStartMenu::kEndlessLevel);
    EXPECT_EQ(world->timeScale(), 1.5);
    EXPECT_FALSE(active(kMenu));
    EXPECT_FALSE(active("PanelTip"));
    EXPECT_FALSE(active("PanelTutor"));
    EXPECT_TRUE(generatorEnabled());
    EXPECT_EQ(refreshes("PanelTopBar"), 1);
}

TEST_F(StartMenuTest, FadeCodeThreeStartsTheBattleBeforeTheMenuIsSeen) {
    // Set before open, because the menu acts on the code while the scene starts. No click follows,
    // so all that is checked below comes from the code alone.
    ui::PanelFade::returnType(*world) = 3;
    open(2);
    EXPECT_FALSE(active(kMenu));
    EXPECT_EQ(world->timeScale(), 1.5);
    EXPECT_TRUE(generatorEnabled());
    EXPECT_EQ(text("PanelTip"), tr("levelname2"));
    EXPECT_FALSE(active("PanelTutor"));
}

TEST_F(StartMenuTest, ShopAndSettingsOpenOverTheStoppedMenu) {
    open(1);
    click(kShop);
    EXPECT_TRUE(active("PanelUpgrade"));
    EXPECT_EQ(refreshes("PanelUpgrade"), 1);
    // Opened from the menu, the shop offers its close button and not the one for going on to a
    // next night.
    EXPECT_TRUE(active("PanelUpgrade/btnUpgradeCLOSE"));
    EXPECT_FALSE(active("PanelUpgrade/btnUpgradeNext"));
    // The shop is still open at this point; opening the settings must not depend on closing it
    // first.
    click(kSettings);
    EXPECT_TRUE(active("PanelSettings"));
    EXPECT_EQ(refreshes("PanelSettings"), 1);
    EXPECT_TRUE(active(kMenu));
    EXPECT_EQ(world->timeScale(), 0.0);
    EXPECT_FALSE(generatorEnabled());

    // Only the four buttons' names mean anything.
    world->get(obj(kMenu).id())->get<ui::PanelStartMenu>()->OnClick(obj("PanelStartMenu/panel").id());
    EXPECT_TRUE(active(kMenu));
    EXPECT_EQ(world->timeScale(), 0.0);
}

// In the bare scene the shop, settings and play buttons exist but the panels they would open do
// not. Play must still hide the menu and give time back.
TEST_F(StartMenuTest, MissingPanelsAreSkipped) {
    open(1, "MenuBare.json");
    click(kShop);
    click(kSettings);
    click(kPlay);
    EXPECT_EQ(world->timeScale(), 1.5);
    EXPECT_FALSE(active(kMenu));
    // The log is searched for complaints about undelivered messages; none means the menu looks for
    // a panel before sending to it.
    EXPECT_EQ(logLinesWith("message '"), 0) << "nothing is sent to what is not there";
}

TEST_F(StartMenuTest, MuteTogglesShowTheStoredStateAndSwitchBothBars) {
    // A stored 1 means muted, whatever the field names isSoundOn and isSfxOn suggest: the music
    // toggle shows on, while sfx, with nothing stored, shows off.
    store.setInt("sound", 1);
    open(0);
    auto toggle = [&](const std::string& path) { return obj(path).get<eng::UiToggle>()->isOn; };
    EXPECT_TRUE(toggle("PanelStartMenu/panel/tglMusic"));
    EXPECT_FALSE(toggle("PanelStartMenu/panel/tglSFX"));

    click("PanelStartMenu/panel/tglSFX");
    EXPECT_EQ(core::GameData::getInstance(*world).isSfxOn, 1);
    // The fallback is the opposite of the expected value, here 0 against 1 and for sound 1 against
    // 0, so a key that was never written fails the check.
    EXPECT_EQ(store.getInt("sfx", 0), 1);
    EXPECT_TRUE(toggle("PanelTopBar/mainbg/ToggleSfx")) << "the top bar shows the same switch";

    click("PanelStartMenu/panel/tglMusic");
    EXPECT_EQ(core::GameData::getInstance(*world).isSoundOn, 0);
    EXPECT_EQ(store.getInt("sound", 1), 0);
    EXPECT_FALSE(toggle("PanelTopBar/mainbg/ToggleMusic"));
    EXPECT_EQ(store.flushes, 0) << "written with the next flush, not here";

    // Another panel changes the record: the menu's toggle follows.
    core::GameData::getInstance(*world).isSoundOn = 1;
    // No message is sent after the record changes, so the toggle has to pick up the new value from
    // the record within one frame.
    world->frame(1.0 / 60.0);
    EXPECT_TRUE(toggle("PanelStartMenu/panel/tglMusic"));
}

// --- the tip

class TipTest : public StartMenuTest {
protected:
    // The scene is opened with no night won, so every tip test starts behind the menu with time
    // stopped. The tip is kept as an id and looked up again at each use.
    TipTest() {
        open(0);
        tip = obj("PanelTip").id();
    }
    void show(const std::string& message, eng::Value arg = {}) {
        // The tip switches itself off after its fade, so it is made active before the message is
        // sent.
        world->setActive(*world->get(tip), true);
        // No frame runs here, so a caller can check the text and full opacity before the fade
        // takes its first step.
        ASSERT_TRUE(world->send(tip, message, arg));
    }
    float alpha() { return world->get(tip)->get<eng::UiImage>()->color.a; }
    float textAlpha() { return world->get(tip)->getInChildren<eng::UiText>(true)->color.a; }
    eng::ObjectId tip;
};

// showLevel takes no argument and reads the level from the record, hence cLevel 2 above the cases;
// notUnlocked gets its night number with the message.
TEST_F(TipTest, MessagesShowTheirTexts) {
    core::GameData::getInstance(*world).cLevel = 2;
    struct Case {
        const char* message;
        eng::Value arg;
        std::string expected;
    };
    for (const Case& c : {Case{"showLevel", {}, tr("levelname2")}, Case{"PeopleReachLimit", {}, tr("populationExceed")},
                          Case{"notUnlocked", eng::Value{2}, core::Localization::fill(tr("willUnlock"), {"2"})}}) {
        SCOPED_TRACE(c.message);
        show(c.message, c.arg);
        EXPECT_EQ(text("PanelTip"), c.expected);
        EXPECT_EQ(alpha(), 1.0f);
    }
    // The expected texts above come from the same table as the tip's own, so one is also pinned as
    // plain text. It relies on notUnlocked being the last case.
    EXPECT_EQ(text("PanelTip"), "Unlocks on Night 2");
}

TEST_F(TipTest, FadesOverHundredAndOneFramesEvenWithTimeStopped) {
    // Makes sure the fade is really tested at speed 0, where only a fade counted in frames can
    // finish.
    ASSERT_EQ(world->timeScale(), 0.0);
    show("PeopleReachLimit");
    for (int i = 0; i < 100; ++i) world->frame(1.0 / 60.0);
    EXPECT_TRUE(world->get(tip)->activeSelf());
    EXPECT_GT(alpha(), 0.0f);
    // After 100 frames a trace of at most about a hundredth is left. A range is checked because
    // repeated float subtraction does not land on an exact value; the 101st frame then switches
    // the tip off.
    EXPECT_LT(alpha(), 0.011f);
    EXPECT_EQ(textAlpha(), alpha()) << "the text fades with the bubble";
    world->frame(1.0 / 60.0);
    EXPECT_FALSE(world->get(tip)->activeSelf());
    // The flag must be cleared along with the object, or the next show would begin with a fade
    // already marked as running.
    EXPECT_FALSE(world->get(tip)->get<ui::PanelTip>()->isFadeOut);
}

TEST_F(TipTest, ANewShowDuringTheFadeStartsAgainFromOpaque) {
    show("PeopleReachLimit");
    // 60 of the 101 frames are used up. Without a restart the tip would vanish after 41 more, but
    // it must last another full 100 and go on the 101st.
    for (int i = 0; i < 60; ++i) world->frame(1.0 / 60.0);
    show("notUnlocked", eng::Value{3});
    EXPECT_EQ(alpha(), 1.0f);
    // Bubble and text have separate colours, so both must be set back to opaque.
    EXPECT_EQ(textAlpha(), 1.0f);
    EXPECT_EQ(text("PanelTip"), core::Localization::fill(tr("willUnlock"), {"3"}));
    for (int i = 0; i < 100; ++i) world->frame(1.0 / 60.0);
    EXPECT_TRUE(world->get(tip)->activeSelf());
    world->frame(1.0 / 60.0);
    EXPECT_FALSE(world->get(tip)->activeSelf());
}

}  // namespace
