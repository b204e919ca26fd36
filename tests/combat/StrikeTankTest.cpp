// The tank: waiting for "startMove", the drive from the house down the slope to the end past the
// entry point and what it reports there, the tap that fires only on the tank and only while it
// drives, and the zombies it runs over (none once the battle is locked, none while it is parked).
#include "StrikeFixture.h"

#include <set>

#include "combat/Tank.h"
#include "core/GameData.h"
#include "engine/Animator.h"
#include "engine/Input.h"

namespace {

using combat::Tank;

class StrikeTankTest : public striketest::StrikeTest {
protected:
    Tank& tank() { return behaviour<Tank>("tank"); }
    // A press on the field at world point p, then one frame of `seconds`.
    void tap(eng::Vec2 p, double seconds = eng::kStepSeconds) {
        world->input().pressPointer({640, 360}, p);
        world->frame(seconds);
    }
    // A point on the tank's hull.
    eng::Vec2 onTank() { return pos("tank").xy() + eng::Vec2{0.1f, 0.35f}; }
    std::string animState(const std::string& path) { return obj(path).get<eng::Animator>()->stateName(); }
};

TEST_F(StrikeTankTest, WaitsThenDrivesFromTheHouseDownTheSlopeAndReportsAtTheEnd) {
    const eng::Vec3 parked = pos("tank");
    steps(100);
    EXPECT_EQ(pos("tank"), parked);
    EXPECT_FALSE(tank().canMove);

    startMove("tank");
    EXPECT_FLOAT_EQ(pos("tank").x, pos("basement").x);
    EXPECT_FLOAT_EQ(pos("tank").y, parked.y) << "keeps its own height";
    EXPECT_FLOAT_EQ(tank().endPos, pos("enemy").x + 1);
    EXPECT_TRUE(playing("tank"));

    // (steps driven, x, y): level until past x = -2, then down 1:4 until the lane at -1.5.
    struct Check {
        int steps;
        float x, y;
    };
    const float x0 = pos("tank").x, y0 = parked.y;
    const Check checks[] = {
        {200, x0 + 0.8f, y0},                 // x -2.2: still on the rise
        {250, x0 + 1.0f, y0},                 // x -2.0: not yet past it
        {300, x0 + 1.2f, y0 - 0.05f},         // 50 steps down the slope
        {450, x0 + 1.8f, Tank::kSlopeBottom}, // reaches the lane
        {900, x0 + 3.6f, Tank::kSlopeBottom}, // and stays on it
    };
    int done = 0;
    for (const Check& c : checks) {
        steps(c.steps - done);
        done = c.steps;
        SCOPED_TRACE(c.steps);
        EXPECT_NEAR(pos("tank").x, c.x, 1e-3f);
        EXPECT_NEAR(pos("tank").y, c.y, 1.5e-3f);
        EXPECT_TRUE(tank().canMove);
    }
    EXPECT_TRUE(behaviour<striketest::StrikeNameProbe>("enemyhppbr").names.empty());

    // The end: just past endPos, it leaves 10 units to the left, tells the gate bar once, and
    // the engine noise stops.
    while (tank().canMove && done < 3000) {
        steps(1);
        ++done;
    }
    ASSERT_FALSE(tank().canMove);
    EXPECT_NEAR(pos("tank").x, tank().endPos - Tank::kRunOff, 0.005f);
    EXPECT_EQ(behaviour<striketest::StrikeNameProbe>("enemyhppbr").names, std::vector<std::string>{"tank"});
    EXPECT_FALSE(playing("tank"));
    EXPECT_FALSE(core::GameManager::getInstance(*world).isPlayingSfx("tank"));
    const eng::Vec3 gone = pos("tank");
    steps(100);
    EXPECT_EQ(pos("tank"), gone);
    EXPECT_EQ(behaviour<striketest::StrikeNameProbe>("enemyhppbr").names.size(), 1u);

    // A new strike starts from the house again.
    startMove("tank");
    EXPECT_FLOAT_EQ(pos("tank").x, pos("basement").x);
    EXPECT_TRUE(tank().canMove);
}

TEST_F(StrikeTankTest, StartMoveWhileDrivingRestartsAtTheHouse) {
    startMove("tank");
    steps(500);
    startMove("tank");
    EXPECT_FLOAT_EQ(pos("tank").x, pos("basement").x);
    EXPECT_TRUE(tank().canMove);
}

TEST_F(StrikeTankTest, ATapFiresOnlyOnTheDrivingTank) {
    // Idle: a tap on it does nothing at all.
    const eng::Vec2 parkedSpot = onTank();
    tap(parkedSpot);
    EXPECT_TRUE(clonesOf("tankfire").empty());
    EXPECT_FALSE(log.contains("Clicked"));

    startMove("tank");
    steps(10);
    // Beside it: looked at, not fired.
    tap(pos("tank").xy() + eng::Vec2{1.5f, 0.35f});
    EXPECT_TRUE(log.contains("Clicked"));
    EXPECT_TRUE(clonesOf("tankfire").empty());
    EXPECT_EQ(animState("tank/tanksmoke"), "idle");

    // On it: one shell ahead of it and a little lower, the muzzle smoke and recoil, the bang.
    tap(onTank());
    std::vector<eng::ObjectId> shells = clonesOf("tankfire");
    ASSERT_EQ(shells.size(), 1u);
    const eng::Vec3 shell = world->get(shells[0])->position();
    const float ahead = shell.x - pos("tank").x;
    EXPECT_TRUE(std::abs(ahead - 2.0f) < 0.01f || std::abs(ahead - 3.0f) < 0.01f) << ahead;
    EXPECT_NEAR(shell.y, pos("tank").y - 0.1f, 0.002f);
    EXPECT_EQ(played("explosion"), 1);
    steps(1);
    EXPECT_EQ(animState("tank/tanksmoke"), "fire");
    EXPECT_EQ(animState("tank/gun"), "fire");
    // The shell is removed 2 s after the shot.
    steps(95);
    EXPECT_TRUE(world->exists(shells[0]));
    steps(10);
    EXPECT_FALSE(world->exists(shells[0]));
    EXPECT_EQ(animState("tank/tanksmoke"), "idle");

    // Both distances come up, and only they.
    std::set<int> aheads;
    for (int i = 0; i < 20; ++i) {
        const std::size_t before = clonesOf("tankfire").size();
        tap(onTank());
        const std::vector<eng::ObjectId> now = clonesOf("tankfire");
        ASSERT_EQ(now.size(), before + 1);
        aheads.insert(static_cast<int>(std::lround(world->get(now.back())->position().x - pos("tank").x)));
    }
    EXPECT_EQ(aheads, (std::set<int>{2, 3}));
}

TEST_F(StrikeTankTest, OneTapIsOneShotWhateverTheFrameHolds) {
    startMove("tank");
    steps(10);
    // A long frame of three steps fires once.
    tap(onTank(), 3 * eng::kStepSeconds);
    EXPECT_EQ(clonesOf("tankfire").size(), 1u);
    // A frame too short for a step keeps the tap for the next step: it is not lost.
    tap(onTank(), 0.25 * eng::kStepSeconds);
    EXPECT_EQ(clonesOf("tankfire").size(), 1u);
    steps(1);
    EXPECT_EQ(clonesOf("tankfire").size(), 2u);
    steps(5);
    EXPECT_EQ(clonesOf("tankfire").size(), 2u);
    // Taps while the game is paused are dropped.
    world->setTimeScale(0);
    tap(onTank());
    world->setTimeScale(1);
    steps(5);
    EXPECT_EQ(clonesOf("tankfire").size(), 2u);
}

TEST_F(StrikeTankTest, RunsOverEachZombieOnceUnlessTheBattleIsLocked) {
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "open");
        core::GameData::getInstance(*world).isLock = locked;
        std::vector<eng::ObjectId> zombies;
        for (int i = 0; i < 12; ++i) zombies.push_back(unitAt(-1.0f + 0.4f * static_cast<float>(i), -1.45f, "enemy"));
        const eng::ObjectId hero = unitAt(0.5f, -1.45f, "Player");
        const eng::ObjectId flyer = unitAt(1.0f, 0.5f, "enemy");  // well above the tank

        startMove("tank");
        while (tank().canMove) steps(1);

        for (eng::ObjectId z : zombies) {
            const std::vector<int> h = hurtsOf(z);
            if (locked) {
                EXPECT_TRUE(h.empty());
                continue;
            }
            ASSERT_EQ(h.size(), 1u) << "hurt once per contact";
            EXPECT_GE(h[0], Tank::kCrushMin);
            EXPECT_LT(h[0], Tank::kCrushMax);
        }
        EXPECT_TRUE(hurtsOf(hero).empty());
        EXPECT_TRUE(hurtsOf(flyer).empty());
        for (eng::ObjectId id : zombies) world->remove(id);
        world->remove(hero);
        world->remove(flyer);
        steps(1);
    }
}

// Parked out of sight, the tank stands where zombies that got past a fallen house walk off the
// field: it must not run them over there, neither before its first drive nor after one, and the
// next drive still runs over what it meets at the house.
TEST_F(StrikeTankTest, TheParkedTankHurtsNobody) {
    const auto zombieOnTank = [this] { return unitAt(pos("tank").x, pos("tank").y + 0.05f, "enemy"); };
    const eng::ObjectId beforeDrive = zombieOnTank();
    steps(20);
    EXPECT_TRUE(hurtsOf(beforeDrive).empty()) << "before any drive";

    startMove("tank");
    while (tank().canMove) steps(1);
    const eng::ObjectId afterDrive = zombieOnTank();
    steps(20);
    EXPECT_TRUE(hurtsOf(afterDrive).empty()) << "after a drive";
    EXPECT_TRUE(hurtsOf(beforeDrive).empty());

    const eng::ObjectId atHouse = unitAt(pos("basement").x, pos("tank").y + 0.05f, "enemy");
    steps(20);
    startMove("tank");
    steps(1);
    EXPECT_EQ(hurtsOf(atHouse).size(), 1u) << "the next drive meets it at the house";
}

}  // namespace
