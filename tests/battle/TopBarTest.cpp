// The battle's top bar: a fresh battle when it is enabled, the clock, the people count's colour,
// the speed toggle with the speed it keeps, the menu button's pause, and the mute toggles with
// what they store and switch off; and their keys.
#include "IconFixture.h"

#include "engine/AudioSource.h"

using TopBarTest = icontest::IconTest;

// Stale values are written before load(0), so each check proves a reset and not just a default:
// coin 7 has to become 100, and 9 people of 20 have to become 0 of 5.
TEST_F(TopBarTest, EnablingTheBarStartsTheBattleAfresh) {
    core::GameData& d = data();
    d.coin = 7;
    d.nPeople = 9;
    d.people = 20;
    d.rage = 50;
    d.timeelaspe = 300;
    d.unitScore = 5;
    d.isWin = true;
    load(0);
    EXPECT_EQ(text("TextCoin"), "100");
    EXPECT_EQ(text("TextPeople"), "0/5");
    EXPECT_EQ(text("TextRage"), "0");
    EXPECT_EQ(text("TextTime"), "00:00");
    EXPECT_EQ(text("superBox/count"), "x2") << "the boxes owned (2 on a fresh store)";
    EXPECT_EQ(text("btnGameMenu/Text"), "Menu");
    EXPECT_NE(object("TextPeople").get<eng::UiText>()->color, battle::PanelTopBar::kOverCapColour);
    EXPECT_EQ(d.unitScore, 0);
    EXPECT_FALSE(d.isWin);
    EXPECT_EQ(d.timeScale, 1.0f);
}

TEST_F(TopBarTest, ClockText) {
    // Both parts are padded to two digits, and minutes never roll over into hours: 6000 s is 100
    // minutes, shown as 100:00.
    const std::pair<int, const char*> cases[] = {{0, "00:00"}, {9, "00:09"}, {59, "00:59"}, {60, "01:00"},
                                                 {75, "01:15"}, {600, "10:00"}, {6000, "100:00"}};
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(battle::PanelTopBar::clockText(seconds), shown) << seconds;
}

TEST_F(TopBarTest, TheClockCountsGameSecondsWhileTheBattleRuns) {
    load(0);
    // Fifty steps make one game second, so 49 steps stop just short of the first tick.
    steps(49);
    EXPECT_EQ(text("TextTime"), "00:00") << "the first second counts one second after the start";
    steps(1);
    EXPECT_EQ(text("TextTime"), "00:01");
    world->setTimeScale(0);
    // These frames add up to two real seconds at time scale 0. A clock fed by real time would read
    // 3 here.
    for (int i = 0; i < 120; ++i) world->frame(1.0 / 60.0);
    EXPECT_EQ(data().timeelaspe, 1) << "paused";
    world->setTimeScale(1);
    // With the time scale back at 1, isPause alone has to hold the clock through a full second of
    // steps.
    data().isPause = true;
    steps(50);
    EXPECT_EQ(data().timeelaspe, 1);
    data().isPause = false;
    steps(50);
    EXPECT_EQ(text("TextTime"), "00:02");
}

TEST_F(TopBarTest, ThePeopleCountTurnsRedOnlyAboveTheCap) {
    load(0);
    const eng::Color normal = object("TextPeople").get<eng::UiText>()->color;
    data().people = 20;
    // The cap itself is still allowed: 21 of 20 turns red, 20 of 20 goes back to the normal
    // colour. The data is written directly, so refreshView has to be sent before the label is
    // read.
    data().nPeople = 21;
    world->send(object("PanelTopBar").id(), "refreshView");
    EXPECT_EQ(text("TextPeople"), "21/20");
    EXPECT_EQ(object("TextPeople").get<eng::UiText>()->color, battle::PanelTopBar::kOverCapColour);
    data().nPeople = 20;
    world->send(object("PanelTopBar").id(), "refreshView");
    EXPECT_EQ(object("TextPeople").get<eng::UiText>()->color, normal);
}

TEST_F(TopBarTest, TheSpeedToggleSwitchesBetweenNormalAndFastAndKeepsTheSpeed) {
    load(0);
    world->setTimeScale(1.5);
    click("ToggleSpeed");
    // The world's scale is the speed running now and the data's is the one kept across a pause, so
    // both are checked after each switch.
    EXPECT_EQ(world->timeScale(), 3.0);
    EXPECT_EQ(data().timeScale, 3.0f);
    EXPECT_FALSE(object("ToggleSpeed/Background").get<eng::UiImage>()->enabled);
    EXPECT_TRUE(object("ToggleSpeed/Checkmark").activeSelf());
    key("f");
    EXPECT_EQ(world->timeScale(), 1.5);
    EXPECT_EQ(data().timeScale, 1.5f);
    EXPECT_TRUE(object("ToggleSpeed/Background").get<eng::UiImage>()->enabled);
    EXPECT_FALSE(object("ToggleSpeed/Checkmark").activeSelf());
}

TEST_F(TopBarTest, TheMenuButtonPausesAndKeepsTheSpeedToReturnTo) {
    load(0);
    // Going fast first makes the kept speed 3, which can't be mistaken for the 1 that loading
    // sets.
    click("ToggleSpeed");
    key("space");
    EXPECT_TRUE(object("PanelGameMenu").activeSelf());
    EXPECT_EQ(world->timeScale(), 0.0);
    EXPECT_EQ(data().timeScale, 3.0f);
    // The world already stands at 0 here, so saving its scale again would replace the kept 3 with
    // 0.
    key("p");
    EXPECT_EQ(data().timeScale, 3.0f) << "a second press while the menu is open keeps the speed";
}

TEST_F(TopBarTest, MuteTogglesStoreTheSwitchesAndSilenceWhatPlays) {
    load(0);
    core::GameManager& hub = core::GameManager::getInstance(*world);
    hub.playMusic("bgmusic", true);
    // The music must be playing before the mute, or finding it silent afterwards would prove
    // nothing.
    ASSERT_TRUE(hub.bgMusic.get(*world) && hub.bgMusic.get(*world)->isPlaying());
    const int flushes = store.flushes;

    click("ToggleMusic");
    // The stored switch means muted: 1 is silent and 0 is audible, despite the field's name.
    EXPECT_EQ(data().isSoundOn, 1);
    EXPECT_EQ(store.getInt("sound"), 1);
    EXPECT_FALSE(hub.bgMusic.get(*world)->isPlaying());
    key("m");
    EXPECT_EQ(data().isSoundOn, 0);
    EXPECT_EQ(store.getInt("sound"), 0);
    ASSERT_TRUE(hub.bgMusic.get(*world));
    EXPECT_TRUE(hub.bgMusic.get(*world)->isPlaying()) << "unmuting plays the battle music again";

    const eng::AudioSourceRef boom = hub.playSfx("explosion");
    ASSERT_TRUE(boom.get(*world));
    click("ToggleSfx");
    EXPECT_EQ(data().isSfxOn, 1);
    EXPECT_EQ(store.getInt("sfx"), 1);
    // This accepts either outcome, a source that is gone or one that exists but has stopped.
    EXPECT_FALSE(boom.get(*world) && boom.get(*world)->isPlaying());
    click("ToggleSfx");
    EXPECT_EQ(store.getInt("sfx"), 0);
    EXPECT_EQ(store.flushes, flushes) << "the toggles leave flushing to the store";
}

TEST_F(TopBarTest, TheMuteTogglesShowTheStoredSwitches) {
    // The switches are stored before the load, because the bar has to pick them up as it starts.
    store.setInt("sound", 1);
    store.setInt("sfx", 1);
    load(0);
    EXPECT_TRUE(toggle("ToggleMusic").isOn);
    EXPECT_TRUE(toggle("ToggleSfx").isOn);
    EXPECT_TRUE(object("ToggleMusic/Checkmark").activeSelf());
    EXPECT_EQ(data().isSoundOn, 1);
}
