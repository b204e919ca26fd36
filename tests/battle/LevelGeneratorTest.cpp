// The wave generator: the gate's set-up per level, the eight spawn rules, the enemy limits and the
// five-second ticks.
#include <algorithm>
#include <cmath>
#include <set>

#include "battle/BattleFixture.h"
#include "combat/EnemyHpBar.h"

namespace battletest {
namespace {

// In order of kind: kind k is cloned from kTemplates[k - 1], so kind 1 is "zombie1" and kind 7 is
// "gaint".
const char* const kTemplates[] = {"zombie1", "faster", "wolf", "thrower", "ghost", "exploder", "gaint"};

class WavesTest : public BattleTest {
protected:
    // The field with the generator stopped in time: ticks are run by hand.
    void loadStill(int level) {
        // The level code must be in place before the load, because the starts run in the field's
        // first frame. With the time scale at 0 the generator's own five-second ticks cannot add
        // zombies to those a test asks for, and the closing frame lets the newly enabled generator
        // start.
        data().cLevel = level;
        loadField();
        world->setTimeScale(0);
        waves().setEnabled(true);
        frameWithoutSteps();
    }
    // Zombies spawned by one tick, by kind 1..7 (index 0 unused); they are cleared afterwards.
    std::array<int, 8> tick(int n, int clock) {
        // The rules depend on two separate inputs, the battle clock in seconds and the tick
        // number, so a test can combine them freely, such as tick 0 at 45 s.
        data().timeelaspe = clock;
        waves().nGameTime = n;
        waves().generate();
        std::array<int, 8> spawned{};
        for (int k = 1; k <= 7; ++k) {
            for (eng::GameObject* z : clonesOf(kTemplates[k - 1])) {
                ++spawned[static_cast<std::size_t>(k)];
                world->remove(z->id());
            }
        }
        // Removal takes effect at the end of a frame. Without this frame the clones would linger
        // into the next tick, where they could be counted again and use up the enemy limit.
        frameWithoutSteps();
        return spawned;
    }
    int windBlows() { return unit("wind").startMoves; }
    // Adds zombies tagged "enemy" until the field holds `alive` of them, the gate included.
    void fill(int alive) {
        while (static_cast<int>(world->findWithTag("enemy").size()) < alive) waves().createZombie(1);
    }
};

TEST_F(WavesTest, GateSetUpFollowsTheLevel) {
    const int table[] = {230, 1000, 1500, 2000, 5000, 8000};
    for (int level = 0; level < 6; ++level) {
        SCOPED_TRACE(level);
        data().cLevel = level;
        // The gate is loaded switched off so that finding it active proves the generator switched
        // it on. No frame runs between enabling the generator and the checks, so the whole set-up
        // has to happen on enabling.
        loadField({"gate.active=false"});
        waves().setEnabled(true);
        EXPECT_TRUE(obj("gate").activeSelf());
        EXPECT_FLOAT_EQ(waves().OriginHP, static_cast<float>(table[level]));
        EXPECT_EQ(waves().current_level, level);
        EXPECT_FLOAT_EQ(behaviour<FixtureGate>("gate").hp, static_cast<float>(table[level]));
        auto& bar = behaviour<combat::EnemyHpBar>("enemyhppbr");
        EXPECT_FLOAT_EQ(bar.OriginHP, static_cast<float>(table[level]));
        EXPECT_FLOAT_EQ(bar.HP, static_cast<float>(table[level]));
    }
    // Endless mode has no gate; test mode leaves the scene's values.
    data().cLevel = -2;
    loadField();
    waves().setEnabled(true);
    EXPECT_FALSE(obj("gate").activeSelf());
    data().cLevel = -1;
    loadField();
    waves().setEnabled(true);
    EXPECT_TRUE(obj("gate").activeSelf());
    EXPECT_FLOAT_EQ(behaviour<FixtureGate>("gate").hp, 77);
    EXPECT_FLOAT_EQ(behaviour<combat::EnemyHpBar>("enemyhppbr").OriginHP, 77);
}

TEST_F(WavesTest, EachRuleSpawnsItsKindsAndOnlyTheLastLevelBringsTheWind) {
    struct Case {
        int level;
        std::set<int> kinds;
        bool wind;
    };
    // Levels 3 and 4 each lack one kind: 3 has no exploder (6) and 4 has no ghost (5). Endless
    // mode brings all seven kinds like the last level, but without the wind.
    const Case cases[] = {
        {0, {1, 2}, false},          {1, {1, 2, 3}, false},          {2, {1, 2, 3, 4}, false},
        {3, {1, 2, 3, 4, 5, 7}, false}, {4, {1, 2, 3, 4, 6, 7}, false}, {5, {1, 2, 3, 4, 5, 6, 7}, true},
        {-2, {1, 2, 3, 4, 5, 6, 7}, false}, {-1, {1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        loadStill(c.level);
        std::set<int> seen;
        // The draws are random, so kinds are gathered over many ticks. Running to 199 also covers
        // the last stage of twentyTickStep, which begins at tick 160, and a clock of 100 s is past
        // the early trickle of kind 1 alone.
        for (int n = 0; n < 200; ++n) {
            const auto spawned = tick(n, 100);
            for (int k = 1; k <= 7; ++k)
                if (spawned[static_cast<std::size_t>(k)] > 0) seen.insert(k);
        }
        EXPECT_EQ(seen, c.kinds);
        EXPECT_EQ(windBlows() > 0, c.wind);
    }
}

TEST_F(WavesTest, GroupsFallDueOnlyAtTheirTicks) {
    struct Case {
        const char* what;
        int level, tick, clock;
        int kind, least, most;  // how many of that kind each such tick spawns
    };
    // Giants come at multiples of twentyTickStep. At tick 45 the step is 16 and 45 is no multiple;
    // at 160 it is 5, so 160 and 165 both count; at 144 it is 6 and 144 = 24 * 6. A row with least
    // and most at 0 states that the kind must not appear.
    const Case cases[] = {
        {"first tick: the trickle alone", 0, 0, 0, 1, 1, 1},
        {"first tick: no group", 0, 0, 0, 2, 0, 0},
        {"no period of 8..11 divides 12", 0, 12, 0, 2, 0, 0},
        {"group A only with period 12", 0, 12, 0, 1, 1, 4},
        {"tick 45: ghosts are due", 3, 45, 100, 5, 2, 3},
        {"tick 45: the step is 16, no giant", 3, 45, 100, 7, 0, 0},
        {"tick 45: group C (6 or 7) is not due", 3, 45, 100, 4, 0, 0},
        {"tick 160: a giant at every fifth tick", 3, 160, 100, 7, 1, 1},
        {"tick 165", 3, 165, 100, 7, 1, 1},
        {"tick 160: one or two giants", 4, 160, 100, 7, 1, 2},
        {"tick 140: the step is 6", 4, 144, 100, 7, 1, 2},
        {"tick 140: 140 is no multiple of 6", 4, 140, 100, 7, 0, 0},
        {"trickle of kind 1 up to 40 s", 2, 0, 40, 1, 1, 2},
        {"test rule", -1, 0, 0, 1, 5, 6},
        {"test rule, later", -1, 33, 500, 1, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadStill(c.level);
        // Group sizes and some periods are drawn at random, so each row is repeated and every
        // single draw has to stay within its bounds.
        for (int i = 0; i < 40; ++i) {
            const int n = tick(c.tick, c.clock)[static_cast<std::size_t>(c.kind)];
            EXPECT_GE(n, c.least);
            EXPECT_LE(n, c.most);
        }
    }
}

TEST_F(WavesTest, TrickleWidensAfterFortySeconds) {
    loadStill(2);
    std::set<int> early, late;
    for (int i = 0; i < 60; ++i) {
        // 40 s still belongs to the early stage, and 45 s is one five-second tick later. Tick 0
        // has no groups due, so everything seen comes from the trickle.
        const auto a = tick(0, 40);
        const auto b = tick(0, 45);
        for (int k = 1; k <= 7; ++k) {
            if (a[static_cast<std::size_t>(k)]) early.insert(k);
            if (b[static_cast<std::size_t>(k)]) late.insert(k);
        }
    }
    EXPECT_EQ(early, (std::set<int>{1}));
    EXPECT_EQ(late, (std::set<int>{1, 2, 3}));
}

TEST_F(WavesTest, SpacingAndLaneSpread) {
    // Test rule: member i stands i * 0.3 behind the base.
    loadStill(-1);
    // Kept for the second half of the test too: the same scene is loaded again, so the spawn point
    // is back in the same place.
    const eng::Vec3 base = obj("enemy").position();
    waves().nGameTime = 0;
    // Called directly, because tick() would remove the zombies before their positions could be
    // read. Time stands still, so they are found where they were placed.
    waves().generate();
    std::vector<float> xs;
    for (eng::GameObject* z : clonesOf("zombie1")) {
        xs.push_back(z->position().x - base.x);
        EXPECT_LE(std::fabs(z->position().y - base.y), 0.1f + 1e-6f);
        EXPECT_EQ(z->tag(), "enemy");
        EXPECT_EQ(z->get<FixtureUnit>()->startMoves, 1);
    }
    std::sort(xs.begin(), xs.end());
    ASSERT_GE(xs.size(), 5u);
    // Five zombies stand at 0, 0.3, 0.6, 0.9 and 1.2 from the base. The sort is needed because
    // clones are not assumed to come back in spawning order.
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], 0.3f * static_cast<float>(i), 1e-4f);

    // Level 3's trickle: every member moved by 0.1.
    loadStill(3);
    waves().nGameTime = 0;
    waves().generate();
    int trickle = 0;
    for (const char* t : {"zombie1", "faster", "wolf"})
        for (eng::GameObject* z : clonesOf(t)) {
            ++trickle;
            EXPECT_NEAR(z->position().x, base.x + 0.1f, 1e-4f);
        }
    EXPECT_GE(trickle, 1);
}

TEST_F(WavesTest, EnemyLimitCountsTheGateAndOneTickMayPassIt) {
    struct Case {
        int level, alive;  // tagged "enemy" before the tick, the gate included
        bool spawns;
    };
    // Each pair straddles a limit: 10 on the first level, 20 on the second and in test mode, 150
    // in endless mode. A tick spawns only while the count is below it.
    const Case cases[] = {{0, 10, false}, {0, 9, true},   {1, 20, false},  {1, 19, true},
                          {-1, 20, false}, {-1, 19, true}, {-2, 150, false}, {-2, 149, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", alive " + std::to_string(c.alive));
        loadStill(c.level);
        fill(c.alive);
        waves().nGameTime = 0;
        waves().generate();
        const int after = static_cast<int>(world->findWithTag("enemy").size());
        EXPECT_EQ(after > c.alive, c.spawns);
        if (c.level == -1 && c.spawns) {
            // The limit is checked before the group and not for each member, so 19 alive plus five
            // or six gives 24 or 25.
            EXPECT_GE(after, 24);  // five or six more, past the limit
        }
    }
}

TEST_F(WavesTest, TicksEveryFiveSecondsAndSpawnNothingOnceTheBattleIsWon) {
    data().cLevel = 0;
    loadField();
    waves().setEnabled(true);
    // 5 s are 250 steps of 0.02 s. Stopping at 249 and then running one more pins the first tick
    // to the exact step.
    runSteps(eng::stepsFor(5) - 1);
    EXPECT_TRUE(clonesOf("zombie1").empty());
    runSteps(1);
    EXPECT_EQ(clonesOf("zombie1").size(), 1u);  // tick 0: the trickle alone
    EXPECT_EQ(waves().nGameTime, 1);

    // The lock stops the spawning but not the counting: 20 s bring four more ticks, which take
    // nGameTime from 1 to 5 without a new zombie.
    data().isLock = true;
    runSeconds(20);
    EXPECT_EQ(clonesOf("zombie1").size(), 1u);
    EXPECT_TRUE(clonesOf("faster").empty());
    EXPECT_EQ(waves().nGameTime, 5);
}

TEST_F(WavesTest, UnknownKindsSpawnNothing) {
    loadStill(0);
    // Kinds just outside 1..7 give back an empty id, which tests as false.
    for (int kind : {0, 8, -1}) EXPECT_FALSE(waves().createZombie(kind));
    for (int k = 1; k <= 7; ++k) {
        eng::GameObject* z = world->get(waves().createZombie(k));
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->get<FixtureUnit>()->label, kTemplates[k - 1]);
    }
}

TEST_F(WavesTest, TwentyTickStep) {
    // The step starts at 20 and drops by 2 every twenty ticks, but never below 5. Tick 159 gives
    // 20 - 2 * 7 = 6; tick 160 would give 4 and is held at 5. The pairs sit on both sides of these
    // changes.
    const std::pair<int, int> steps[] = {{0, 20}, {19, 20}, {20, 18}, {39, 18}, {140, 6}, {159, 6}, {160, 5}, {1000, 5}};
    for (auto [tickNo, step] : steps) EXPECT_EQ(battle::LevelGenerator::twentyTickStep(tickNo), step) << tickNo;
}

}  // namespace
}  // namespace battletest
