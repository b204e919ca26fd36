// The battle controller: economy clock, hiring, the end of a battle and the self-running test mode.
#include <algorithm>
#include <cmath>

#include "battle/BattleFixture.h"

namespace battletest {
namespace {

class ControllerTest : public BattleTest {
protected:
    int countNamed(const std::string& name) {
        int n = 0;
        world->forEach([&](eng::GameObject& o) { n += o.name() == name && !o.isRemoving(); });
        return n;
    }
};

TEST_F(ControllerTest, PopulationRisesByFiveEvery20sUntilTheLevelCapThenStays) {
    struct Case {
        int level, cap, reachedAt;
    };
    const Case cases[] = {{0, 20, 60},   {1, 30, 100},  {2, 50, 180}, {3, 100, 380},
                          {4, 100, 380}, {5, 120, 460}, {-2, 120, 460}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        data().cLevel = c.level;
        // Without a top bar the controller resets the battle itself: 100 coins, cap 5.
        loadField({"PanelTopBar.active=false"});
        ASSERT_EQ(data().people, 5);
        runSeconds(c.reachedAt - 1);
        EXPECT_EQ(data().people, c.cap - 5);
        runSeconds(1);
        EXPECT_EQ(data().people, c.cap);
        runSeconds(40);
        EXPECT_EQ(data().people, c.cap);
        EXPECT_EQ(controller().addPopuGap, c.reachedAt + 20);
        const int seconds = c.reachedAt + 40;
        EXPECT_EQ(controller().nTime, seconds);
        EXPECT_EQ(data().coin, 100 + 2 * (seconds / 5));
    }
}

TEST_F(ControllerTest, CoinsAndPopulationEachAskTheTopBarToRedraw) {
    data().cLevel = 0;
    loadField();
    FixtureUnit& bar = unit("PanelTopBar");
    const int coins = data().coin;
    runSeconds(19);
    EXPECT_EQ(data().coin, coins + 6);  // at 5, 10 and 15 s
    EXPECT_EQ(bar.refreshViews, 3);
    runSeconds(1);  // 20 s: both steps, each with its own redraw
    EXPECT_EQ(data().coin, coins + 8);
    EXPECT_EQ(data().people, 10);
    EXPECT_EQ(bar.refreshViews, 5);
}

TEST_F(ControllerTest, StartUpTakesTheFieldsPlace) {
    for (int i = 0; i < 3; ++i) loadField();
    // Every start loads an interstitial and a rewarded video for later.
    EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "cacheInterstitial Default"), 3);
    EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "cacheRewardedVideo Default"), 3);
    // "GameMain" left its holder "spawn" for "stage", where it stays in the same place.
    eng::GameObject& main = obj("stage/GameMain");
    EXPECT_FLOAT_EQ(main.position().x, -2.6f);
    EXPECT_FLOAT_EQ(main.position().y, -1.3f);
    EXPECT_EQ(controller().panelTopBar, obj("PanelTopBar").id());

    eng::GameObject& bg = obj("bg");
    bg.setPosition(eng::Vec2{4, 4});
    controller().resetPos();
    EXPECT_FLOAT_EQ(bg.position().x, 0);
    EXPECT_FLOAT_EQ(bg.position().y, 0.5f);
}

TEST_F(ControllerTest, CreateHeroClonesNamesTagsAndCharges) {
    loadField();
    struct Case {
        int kind;
        std::string templ, name;
        int price;
    };
    const Case cases[] = {{1, "blademan", "new_blademan", 20},       {2, "pistolman", "new_pistolman", 40},
                          {3, "bombman", "new_bombman", 100},        {4, "gunman", "new_gunman", 80},
                          {5, "sawman", "new_sawman", 200},          {1111, "blademan", "new_blademan", 0},
                          {1112, "pistolman", "new_blademan", 0}};
    const eng::Vec3 spawn = obj("GameMain").position();
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        data().coin = 500;
        const int redraws = unit("PanelTopBar").refreshViews;
        const eng::ObjectId id = controller().createHero(c.kind);
        eng::GameObject* hero = world->get(id);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->name(), c.name);
        EXPECT_EQ(hero->tag(), "Player");
        EXPECT_EQ(hero->get<FixtureUnit>()->label, c.templ);
        EXPECT_EQ(hero->get<FixtureUnit>()->startMoves, 1);
        EXPECT_EQ(data().coin, 500 - c.price);
        EXPECT_FLOAT_EQ(hero->position().x, spawn.x);
        EXPECT_LE(std::fabs(hero->position().y - spawn.y), 0.1f + 1e-6f);
        EXPECT_EQ(unit("PanelTopBar").refreshViews, redraws + 1);
        EXPECT_EQ(data().nPeople, 0);  // the hire buttons count their heroes
    }
}

TEST_F(ControllerTest, CreateHeroRefusesUnknownKindsAndLeavesMoneyAndCapToTheButtons) {
    loadField();
    data().coin = 50;
    for (int kind : {0, 6, -1, 1113}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(controller().createHero(kind));
        EXPECT_EQ(data().coin, 50);
    }
    EXPECT_EQ(countNamed("new_blademan") + countNamed("new_pistolman"), 0);

    // The hire buttons refuse a hero that cannot be paid or has no room; the controller does not.
    EXPECT_TRUE(controller().createHero(3));
    EXPECT_EQ(data().coin, -50);
    data().nPeople = data().people;
    EXPECT_TRUE(controller().createHero(1));
    EXPECT_EQ(countNamed("new_bombman") + countNamed("new_blademan"), 2);
}

TEST_F(ControllerTest, WinPaysSevenCrystalsFirstAndFourOnRepeatAndStoresProgress) {
    struct Case {
        int level, passed, gained, passedAfter;
    };
    const Case cases[] = {{2, 2, 7, 3}, {0, 0, 7, 1}, {5, 5, 7, 6}, {1, 3, 4, 3}, {-1, 0, 4, 0}, {-2, 6, 4, 6}};
    loadField();
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", passed " + std::to_string(c.passed));
        data().init();
        data().nCrystal = 10;
        data().cLevel = c.level;
        data().levelPassed = c.passed;
        store.setInt("levelPassed", -7);
        const int flushes = store.flushes;
        controller().gameWin();
        EXPECT_TRUE(data().isWin);
        EXPECT_FALSE(data().isFail);
        EXPECT_EQ(data().nCrystal, 10 + c.gained);
        EXPECT_EQ(store.getInt("cystalnum", 0), 10 + c.gained);
        EXPECT_EQ(data().levelPassed, c.passedAfter);
        EXPECT_EQ(store.getInt("levelPassed", 0), c.passedAfter == c.passed ? -7 : c.passedAfter);
        EXPECT_EQ(store.flushes, flushes);  // kept for the next flush, not written out here
    }
}

TEST_F(ControllerTest, EndingOpensThePanelAndShakesTheViewAndTheFirstEndingDecides) {
    loadField();
    const eng::GameObject& panel = obj("PanelGameOver");
    data().cLevel = 0;
    data().levelPassed = 0;
    controller().gameWin();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(unit("PanelGameOver").refreshViews, 1);
    EXPECT_TRUE(world->camera().shaker().active());

    const int crystals = data().nCrystal;
    controller().gameFailed();
    EXPECT_TRUE(data().isWin);
    EXPECT_FALSE(data().isFail);
    EXPECT_EQ(data().ads_counter, 1);
    EXPECT_EQ(unit("PanelGameOver").refreshViews, 1);

    // The other way round: a lost battle stays lost and changes no progress.
    data().init();
    data().cLevel = 1;
    controller().gameFailed();
    EXPECT_TRUE(data().isFail);
    EXPECT_EQ(unit("PanelGameOver").refreshViews, 2);
    controller().gameWin();
    EXPECT_FALSE(data().isWin);
    EXPECT_EQ(data().nCrystal, crystals);
    EXPECT_EQ(data().levelPassed, 1);
    EXPECT_EQ(data().ads_counter, 2);
}

TEST_F(ControllerTest, EndingWithoutAGameOverPanelStillEndsTheBattle) {
    loadField({"GameMain:TestGenerator.panelGameOver=null"});
    world->remove(obj("PanelGameOver").id());
    frameWithoutSteps();
    controller().gameFailed();
    EXPECT_TRUE(data().isFail);
    EXPECT_TRUE(world->camera().shaker().active());
}

TEST_F(ControllerTest, EverySecondEndingOfTheRunShowsAnInterstitial) {
    loadField();
    const int atStart = interstitialsShown();  // the hub asks for one when it starts
    const int expected[] = {0, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        data().init();
        if (i % 2 == 0)
            controller().gameWin();
        else
            controller().gameFailed();
        EXPECT_EQ(interstitialsShown() - atStart, expected[i]) << "after ending " << i + 1;
    }
    // The count runs across battles: a new scene does not start it again.
    data().init();
    loadField();
    controller().gameFailed();
    EXPECT_EQ(interstitialsShown() - atStart, 2);
}

TEST_F(ControllerTest, TestModeHiresEveryFourSecondsAndRunsTheTestWaves) {
    data().cLevel = 3;
    loadField({"GameMain:TestGenerator.isTesting=true"});
    EXPECT_EQ(data().cLevel, -1);
    EXPECT_DOUBLE_EQ(world->timeScale(), 1.5);
    EXPECT_TRUE(waves().enabled());
    const auto heroes = [&] { return countNamed("new_blademan") + countNamed("new_pistolman"); };

    // Counted from the start, which ran before the first frame's game time (the first frame may
    // already have run a step at the new speed).
    runSteps(eng::stepsFor(4) - 1 - world->stepCount());
    EXPECT_EQ(heroes(), 0);
    runSteps(1);
    EXPECT_EQ(heroes(), 1);
    runSeconds(36);
    EXPECT_EQ(heroes(), 10);
    EXPECT_EQ(countNamed("new_bombman") + countNamed("new_gunman") + countNamed("new_sawman"), 0);
    EXPECT_EQ(controller().nTime, 0);  // no economy clock in test mode
    EXPECT_EQ(data().people, 5);
    EXPECT_EQ(data().nPeople, 0);
    EXPECT_FALSE(clonesOf("zombie1").empty());
    EXPECT_EQ(data().cLevel, -1);
}

}  // namespace
}  // namespace battletest
