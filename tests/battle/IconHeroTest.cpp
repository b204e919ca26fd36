// The hire and strike icons: unlocks by level, cool-downs in physics steps, affordability, the
// population cap, the squad, the strikes and the support box; and their keyboard shortcuts, which
// must do what a touch does.
#include "IconFixture.h"

#include <algorithm>
#include <cmath>

using icontest::IconTest;

namespace {

// Enough of everything that only the rule under test can refuse a touch.
void makeRich(core::GameData& d) {
    // These are set after loading the scene, since a starting battle resets the coins and the cap.
    // The cap of 1000 lies far above the few dozen heroes a test hires, so neither price nor room
    // can refuse a touch.
    d.coin = 100000;
    d.rage = 100000;
    d.people = 1000;
}

}  // namespace

TEST_F(IconTest, HiringABlademanOnTheFirstLevel) {
    load(0);
    // A blademan costs 20, so 25 coins leave 5, and a head count of 3 under the starting cap of 5
    // leaves room for one more: the bar then reads "4/5".
    data().coin = 25;
    data().nPeople = 3;
    steps(1);
    click("h1");
    EXPECT_EQ(data().coin, 5);
    EXPECT_EQ(data().nPeople, 4);
    EXPECT_EQ(data().heroBuild, 1);
    EXPECT_EQ(data().unitScore, 100);
    const auto hired = heroes();
    ASSERT_EQ(hired.size(), 1u);
    EXPECT_EQ(hired[0]->name(), "new_blademan");
    EXPECT_EQ(hired[0]->get<icontest::IconProbe>()->label, "blademan");
    EXPECT_EQ(maskFill("h1"), 1.0f) << "the cool-down starts full";
    EXPECT_EQ(text("TextCoin"), "5");
    EXPECT_EQ(text("TextPeople"), "4/5");
}

// A tip of n means the icon opens at level code n - 1. The h4 icon has tip 3, so it is locked at
// codes 0 and 1 and open from 2. Endless mode (-2) opens everything, while test mode (-1) locks
// the same icons as the first level.
TEST_F(IconTest, UnlockTableByLevelWithTheTopBarsLockMarks) {
    // The tip's level for each icon h1..h5, s1..s3, superBox; 0 where the icon is unlocked.
    struct Row {
        int level;
        int tips[9];
    };
    const Row rows[] = {
        {0, {0, 0, 2, 3, 4, 2, 3, 4, 2}},
        {1, {0, 0, 0, 3, 4, 0, 3, 4, 0}},
        {2, {0, 0, 0, 0, 4, 0, 0, 4, 0}},
        {3, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-2, {0, 0, 0, 0, 0, 0, 0, 0, 0}},  // endless
        {-1, {0, 0, 2, 3, 4, 2, 3, 4, 2}},  // test mode
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("level code " + std::to_string(row.level));
        load(row.level);
        makeRich(data());
        steps(1);
        for (int i = 0; i < 9; ++i) {
            const std::string icon = kIcons[i];
            SCOPED_TRACE(icon);
            // The panel's record grows across the icons of a row, so it is emptied before each
            // touch to leave just this icon's message.
            heard("PanelTip").clear();
            // Earlier icons in the row have already spent coins and support points, so each touch
            // is compared with the amounts just before it.
            const int coin = data().coin, rage = data().rage, other = data().otherScore;
            click(icon);
            if (row.tips[i] != 0) {
                EXPECT_EQ(heard("PanelTip"), std::vector<std::string>{"notUnlocked:" + std::to_string(row.tips[i])});
                EXPECT_TRUE(object("PanelTip").activeSelf());
                EXPECT_EQ(data().coin, coin);
                EXPECT_EQ(data().rage, rage);
                EXPECT_EQ(data().otherScore, other);
            } else {
                EXPECT_TRUE(heard("PanelTip").empty());
                // The support box is served by its confirmation, which opens with time stopped.
                const bool confirming = icon == "superBox" && object("PanelConfirmSupport").activeSelf();
                // Hires are recognised by spent coins and strikes by spent support points or added
                // score. The support box changes none of these at the touch. It comes last in
                // kIcons, so the time it stops affects no later icon of the row, and the next load
                // sets the speed back to 1.
                EXPECT_TRUE(data().coin < coin || data().rage < rage || data().otherScore > other || confirming)
                    << "served";
            }
            // The bar's lock mark sits over the icon and is shown exactly while the icon is locked.
            for (eng::ObjectId c : object(icon).children()) {
                const eng::GameObject* mark = world->get(c);
                if (mark->name().starts_with("lock")) {
                    EXPECT_EQ(mark->activeSelf(), row.tips[i] != 0) << mark->name();
                }
            }
            // Hidden again so that the next locked icon has to open the tip itself; otherwise its
            // activeSelf check would pass on this one's leftover.
            object("PanelTip").setActive(false);
        }
        EXPECT_EQ(object("enemyhp").activeSelf(), row.level != -2) << "endless mode hides the gate's bar";
    }
}

// Durations are in physics steps of 0.02 s: 50 steps for h1 are 1 s, and 2000 for h5 are 40 s.
// Endless mode is used because every icon is unlocked there, so one load serves all eight cases.
TEST_F(IconTest, CoolDownLastsTheIconsStepsAndATouchWithinItDoesNothing) {
    struct Case {
        const char* icon;
        int steps;
    };
    const Case cases[] = {{"h1", 50}, {"h2", 100}, {"h3", 500}, {"h4", 400}, {"h5", 2000},
                          {"s1", 2100}, {"s2", 1800}, {"s3", 2000}};
    load(-2);
    makeRich(data());
    steps(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        click(c.icon);
        ASSERT_EQ(maskFill(c.icon), 1.0f);
        // Stops one step short of the end: after 49 of h1's 50 steps about a fiftieth of the mask
        // is left, and the icon must still refuse.
        steps(c.steps - 1);
        EXPECT_GT(maskFill(c.icon), 0.0f);
        // Read after the long wait, because the controller's clock pays out coins while steps run.
        // The touch itself runs a frame of zero length, so any difference found afterwards comes
        // from the touch.
        const int coin = data().coin, rage = data().rage, people = data().nPeople, built = data().heroBuild;
        const std::size_t alive = heroes().size();
        click(c.icon);
        EXPECT_EQ(data().coin, coin);
        EXPECT_EQ(data().rage, rage);
        EXPECT_EQ(data().nPeople, people);
        EXPECT_EQ(data().heroBuild, built);
        EXPECT_EQ(heroes().size(), alive);
        // Repeated float subtraction may take one step more.
        steps(2);
        EXPECT_EQ(maskFill(c.icon), 0.0f);
        // Compared with the amounts read before the refused touch. The two steps in between can
        // bring one payout of 2 coins at most, which cannot hide the cheapest price of 20.
        click(c.icon);
        EXPECT_TRUE(data().coin < coin || data().rage < rage) << "ready again";
    }
}

TEST_F(IconTest, CoolDownStandsStillWhileTheGameIsPaused) {
    load(0);
    steps(1);
    click("h1");
    world->setTimeScale(0);
    // 120 frames of 1/60 s are 2 s of real time, twice the cool-down of h1. A mask that followed
    // real time would be empty by now.
    for (int i = 0; i < 120; ++i) world->frame(1.0 / 60.0);
    EXPECT_EQ(maskFill("h1"), 1.0f);
}

TEST_F(IconTest, AnUnaffordableIconIsHalfTransparentUntilTheNextStepSeesTheCoins) {
    load(0);
    // One coin short of the blademan's price of 20, and so also too little for the pistolman at
    // 40.
    data().coin = 19;
    steps(1);
    EXPECT_EQ(opacity("h1"), 0.5f);
    EXPECT_EQ(object("h1/portrait").get<eng::UiImage>()->color.a, 0.5f) << "the picture fades with the frame";
    EXPECT_EQ(opacity("h2"), 0.5f);
    // The fixture's click first asserts that the UI accepts a click on this object, so a greyed
    // icon still receives the touch and it is the icon's own rule that refuses it.
    click("h1");
    EXPECT_TRUE(heroes().empty());
    data().coin = 20;
    click("h1");
    EXPECT_TRUE(heroes().empty()) << "affordability is what the last physics step saw";
    steps(1);
    EXPECT_EQ(opacity("h1"), 1.0f);
    click("h1");
    EXPECT_EQ(heroes().size(), 1u);
    EXPECT_EQ(data().coin, 0);
}

TEST_F(IconTest, AFullPopulationShowsTheTipAndChargesNothing) {
    load(0);
    data().nPeople = data().people;
    steps(1);
    click("h1");
    EXPECT_EQ(heard("PanelTip"), std::vector<std::string>{"PeopleReachLimit"});
    EXPECT_TRUE(object("PanelTip").activeSelf());
    EXPECT_EQ(data().coin, 100);
    EXPECT_EQ(data().nPeople, 5);
    EXPECT_TRUE(heroes().empty());
    // A refused hire must not start the cool-down either, so the icon can be used as soon as there
    // is room.
    EXPECT_EQ(maskFill("h1"), 0.0f);
}

TEST_F(IconTest, TheSquadAppearsAroundTheSpawnPointAboveTheCap) {
    load(1);
    // Exactly the squad's price, so the support points end at 0. The 15 heroes raise the head
    // count from 3 to 18, past the cap of 5 that would stop a single hire.
    data().rage = 1500;
    data().nPeople = 3;
    steps(1);
    click("s1");
    std::vector<float> blademen, pistolmen;
    for (eng::GameObject* h : heroes()) {
        EXPECT_EQ(h->name(), "new_blademan") << "the whole squad counts as blademen";
        const float dx = h->position().x - spawnX();
        (h->get<icontest::IconProbe>()->label == "blademan" ? blademen : pistolmen).push_back(dx);
    }
    std::sort(blademen.begin(), blademen.end());
    std::sort(pistolmen.begin(), pistolmen.end());
    ASSERT_EQ(blademen.size(), 10u);
    ASSERT_EQ(pistolmen.size(), 5u);
    // Ten blademen stand from the spawn point to 0.9 right of it, 0.1 apart; the five pistolmen
    // stand from 1.0 to 0.8 left of it, 0.05 apart. Sorting first makes the check independent of
    // the order in which the heroes are found.
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(blademen[static_cast<std::size_t>(i)], 0.1f * static_cast<float>(i), 1e-4);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(pistolmen[static_cast<std::size_t>(i)], -1.0f + 0.05f * static_cast<float>(i), 1e-4);
    EXPECT_EQ(data().nPeople, 18);
    EXPECT_EQ(data().rage, 0);
    EXPECT_EQ(data().otherScore, 1500);
    EXPECT_EQ(data().heroBuild, 0);
    EXPECT_EQ(data().coin, 100) << "the squad is free";
    EXPECT_EQ(text("TextPeople"), "18/5");
    EXPECT_EQ(object("TextPeople").get<eng::UiText>()->color, battle::PanelTopBar::kOverCapColour);
}

TEST_F(IconTest, StrikesStartTheTankAndThePlane) {
    load(3);
    // Enough for both strikes in turn: the tank takes 2000 and the plane the last 1000. Each
    // strike adds its price to otherScore, hence 2000 and then 3000.
    data().rage = 3000;
    steps(1);
    click("s2");
    EXPECT_EQ(heard("tank"), std::vector<std::string>{"startMove"});
    EXPECT_EQ(data().rage, 1000);
    EXPECT_EQ(data().otherScore, 2000);
    steps(1);
    click("s3");
    EXPECT_EQ(heard("plane"), std::vector<std::string>{"startMove"});
    EXPECT_EQ(data().rage, 0);
    EXPECT_EQ(data().otherScore, 3000);
    EXPECT_EQ(text("TextRage"), "0");
}

// The icon keeps the running speed for the confirmation to give back; the score waits for a box
// actually used.
TEST_F(IconTest, TheSupportBoxOpensItsPanelEvenWhileCoolingAndKeepsTheSpeed) {
    load(1);
    // The running speed and the stored one differ on purpose. Finding 3 in the game data
    // afterwards proves that the icon saved the world's speed before stopping time.
    world->setTimeScale(3);
    data().timeScale = 1.0f;
    object("superBox/iconmask").get<eng::UiImage>()->setFillAmount(0.5f);
    click("superBox");
    EXPECT_TRUE(object("PanelConfirmSupport").activeSelf());
    EXPECT_EQ(heard("PanelConfirmSupport"), std::vector<std::string>{"refreshView"});
    EXPECT_EQ(world->timeScale(), 0.0);
    EXPECT_EQ(data().timeScale, 3.0f);
    EXPECT_EQ(data().otherScore, 0);
}

TEST_F(IconTest, KeysDoWhatATouchDoesAndNothingOnAGreyedIcon) {
    load(1);
    data().coin = 20;
    steps(1);
    key("1");
    EXPECT_EQ(heroes().size(), 1u);
    EXPECT_EQ(data().coin, 0);
    EXPECT_EQ(data().unitScore, 100);
    // 60 steps outlast the 50-step cool-down but end well before the first coin payout at 5 s, so
    // the icon is greyed for want of coins alone.
    steps(60);
    ASSERT_EQ(maskFill("h1"), 0.0f);
    ASSERT_EQ(opacity("h1"), 0.5f);
    key("1");
    EXPECT_EQ(heroes().size(), 1u) << "a greyed icon refuses the key as it refuses a touch";
    key("q");
    EXPECT_TRUE(heroes().size() == 1u && data().rage == 0) << "no squad without support points";

    data().rage = 1500;
    steps(1);
    key("q");
    // The blademan hired with the first key plus the squad of 15.
    EXPECT_EQ(heroes().size(), 16u);
    key("w");  // the tank is locked on the second level: the same tip as a touch
    EXPECT_EQ(heard("PanelTip"), std::vector<std::string>{"notUnlocked:3"});
}
