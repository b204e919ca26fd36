// Hero units: upgrade levels by object name, the look ahead (nearest "enemy" first, the former
// target kept one look, nothing outside the box), blows at the striking frame, death, leaving the
// field past the enemy's base, and the saw hero's patrol.
#include <algorithm>
#include <cmath>
#include <optional>

#include "UnitFixture.h"
#include "combat/HeroBase.h"
#include "combat/Sawman.h"
#include "combat/zombieLv1.h"

namespace unittest {
namespace {

using HeroTest = UnitTest;

// Each level adds a tenth of the kind's own base value, not a compounded step: a sawman with 500
// hit points has 550 at level 1 and 800 at level 6.
TEST_F(HeroTest, UpgradeLevelsOfTheRowNamedByTheObjectRaiseHitPointsDamageAndSpeed) {
    struct Case {
        const char* templ;
        const char* name;
        int row;  // -1: no row (every row is set to the levels)
        // In the order hit points, damage, speed. The third level drives both the walking speed
        // and the body's animation speed, so bombman's level 3 gives 1.3 times each, while a base
        // damage of 0 stays 0 even at level 6.
        core::UpgradeState levels;
        float hp, damage, speed, animSpeed;
    };
    const Case cases[] = {
        {"blademan", "new_blademan", 0, {0, 0, 0}, 100, 20, 0.005f, 1.0f},
        {"blademan", "new_blademan", 0, {1, 0, 0}, 110, 20, 0.005f, 1.0f},
        {"blademan", "new_blademan", 0, {3, 0, 0}, 130, 20, 0.005f, 1.0f},
        {"blademan", "new_blademan", 0, {6, 6, 6}, 160, 32, 0.008f, 1.6f},
        {"sawman", "new_sawman", 4, {0, 0, 0}, 500, 50, 0.005f, 1.0f},
        {"sawman", "new_sawman", 4, {1, 2, 0}, 550, 60, 0.005f, 1.0f},
        {"sawman", "new_sawman", 4, {3, 0, 0}, 650, 50, 0.005f, 1.0f},
        {"sawman", "new_sawman", 4, {6, 0, 0}, 800, 50, 0.005f, 1.0f},
        {"pistolman", "new_pistolman", 1, {0, 1, 0}, 120, 22, 0.005f, 1.0f},
        {"bombman", "new_bombman", 2, {2, 6, 3}, 216, 0, 0.013f, 1.3f},
        {"gunman", "new_gunman", 3, {1, 1, 1}, 165, 33, 0.0055f, 1.1f},
        // The squad's pistolmen are named like blademen and take the blademan's row.
        {"pistolman", "new_blademan", 0, {1, 1, 0}, 132, 22, 0.005f, 1.0f},
        // Any other name keeps the kind's values.
        {"blademan", "blademan(Clone)", -1, {6, 6, 6}, 100, 20, 0.005f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templ) + " as " + c.name);
        // The rows that should not be read get level 5, so a hero taking the wrong one shows at
        // once: a blademan expected at 110 would have 150. With row -1 every row holds the case's
        // levels, so reading any of them would give 160 instead of 100.
        for (int row = 0; row < 5; ++row)
            *gd().heroState(row) = c.row < 0 || row == c.row ? c.levels : core::UpgradeState{5, 5, 5};
        const eng::ObjectId id = spawn(c.templ, {0, kLane, 0}, c.name, "Player");
        // The levels are written before the spawn and the fields are read only after a step, once
        // the unit has started.
        steps(1);
        const auto& hero = unit<combat::HeroBase>(id);
        EXPECT_FLOAT_EQ(hero.hp, c.hp);
        EXPECT_FLOAT_EQ(hero.damage, c.damage);
        EXPECT_NEAR(hero.speed, c.speed, 1e-7);
        EXPECT_NEAR(animatorOf(id, "body").speed, c.animSpeed, 1e-6);
        world->remove(id);
    }
}

TEST_F(HeroTest, StartSetsTheDrawingOrderByHeight) {
    // -1.25 is exact in binary, so a hundred times it is exactly -125 and the truncation cannot
    // slip to a neighbouring order.
    const eng::ObjectId id = spawn("blademan", {0, -1.25f, 0}, "new_blademan", "Player");
    steps(1);
    const eng::GameObject& hero = *world->get(id);
    // 1000001 - trunc(-125): in front of a zombie at the same height, parts and body alike.
    EXPECT_EQ(hero.child("body")->get<eng::Sprite>()->sortingOrder, 1000126);
    EXPECT_EQ(hero.child("body/arm")->get<eng::Sprite>()->sortingOrder, 1000126);
    EXPECT_EQ(hero.child("shadow")->get<eng::Sprite>()->sortingOrder, 0);
}

// Two things decide a case: the tag and position that make a spot eligible, then distance among
// those left. In the first case 0.6 wins over 1.2 although it is listed later, and the Player at
// 0.3 does not count.
TEST_F(HeroTest, TakesTheNearestEnemyInTheBoxAhead) {
    struct Spot {
        float x, y;
        const char* tag;
    };
    struct Case {
        const char* what;
        std::vector<Spot> spots;
        int expected;  // index into spots, -1 for none
    };
    // The pistol hero at x = 0 looks 1.8 ahead, from y - 0.1 to y + 0.1.
    const Case cases[] = {
        {"nearest enemy, a nearer hero passed over", {{1.2f, kLane, "enemy"}, {0.6f, kLane, "enemy"}, {0.3f, kLane, "Player"}}, 1},
        {"beyond the box, above it, behind the hero",
         {{2.5f, kLane, "enemy"}, {0.4f, kLane + 0.4f, "enemy"}, {-0.4f, kLane, "enemy"}, {0.3f, kLane, "Player"}}, -1},
        {"a little lower on the lane still counts", {{1.0f, kLane - 0.05f, "enemy"}, {0.7f, kLane + 0.4f, "enemy"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<eng::ObjectId> ids;
        // The ids keep the order of the spots, so the same expected index picks both the dummy and
        // its distance below.
        for (const Spot& s : c.spots) ids.push_back(dummy(s.x, s.tag, s.y));
        const eng::ObjectId id = spawn("pistolman", {0, kLane, 0}, "new_pistolman", "Player");
        world->send(id, "startMove");
        auto& hero = unit<combat::HeroBase>(id);
        hero.canmove = false;  // measure from x = 0
        // Ten steps are enough for one look to take place.
        steps(10);
        steps(1);  // the trigger is taken in the animator's next step
        if (c.expected < 0) {
            EXPECT_FALSE(hero.cEnemy);
            // The test itself set canmove to false, so finding it true here shows that a look took
            // place and, seeing nothing, let the hero walk again.
            EXPECT_TRUE(hero.canmove);
            EXPECT_EQ(hero.enemyDis, 0.0f);
            EXPECT_EQ(animatorOf(id, "body").stateName(), "walk");
        } else {
            EXPECT_EQ(hero.cEnemy, ids[c.expected]);
            EXPECT_FALSE(hero.canmove);
            // The distance equals the spot's own x only because the hero was held at x = 0.
            EXPECT_FLOAT_EQ(hero.enemyDis, c.spots[c.expected].x);
            EXPECT_EQ(animatorOf(id, "body").stateName(), "attack");
        }
        world->remove(id);
        for (eng::ObjectId d : ids) world->remove(d);
        // Lets the removals take effect, so that the next case's look does not meet this case's
        // dummies.
        steps(1);
    }
}

// The two runs differ only in how the target is lost. Untagged, it still exists and holds the hero
// back for one more look; removed, it frees the hero at the very next look.
TEST_F(HeroTest, KeepsAFormerTargetStillPresentForOneLookAndDropsARemovedOneAtOnce) {
    for (const bool removeIt : {false, true}) {
        SCOPED_TRACE(removeIt ? "target removed" : "target untagged");
        const eng::ObjectId zombie = dummy(0.15f, "enemy");
        const eng::ObjectId id = spawn("blademan", {0, kLane, 0}, "new_blademan", "Player");
        world->send(id, "startMove");
        auto& hero = unit<combat::HeroBase>(id);
        // Held at x = 0, so that the 0.15 to the target does not change between looks.
        hero.canmove = false;
        steps(10);
        ASSERT_EQ(hero.cEnemy, zombie);
        if (removeIt)
            world->remove(zombie);
        else
            world->get(zombie)->setTag("Untagged");
        steps(10);
        EXPECT_FALSE(hero.cEnemy);
        // cEnemy is already empty in both runs; the difference lies in canmove. It is true here
        // only if the target was removed, while the untagged one delays it until the third look.
        EXPECT_EQ(hero.canmove, removeIt) << "second look";
        steps(10);
        EXPECT_TRUE(hero.canmove) << "third look";
        world->remove(id);
        world->remove(zombie);
        steps(1);
    }
}

TEST_F(HeroTest, BlowsLandAtTheStrikingFrameWithTheUnitsDamage) {
    struct Case {
        const char* templ;
        const char* name;
        const char* targetTag;
        float targetX;
        // Whole hit points: 20 raised by a tenth is 22, and 30 gives 33. The bombman's 0 still has
        // to arrive as a recorded hit, since the loop below waits for one.
        int hit;
    };
    // Damage level 1 on every row: heroes strike a tenth harder, the zombie is not upgraded.
    const Case cases[] = {
        {"blademan", "new_blademan", "enemy", 0.15f, 22},
        {"gunman", "new_gunman", "enemy", 2.0f, 33},
        {"bombman", "new_bombman", "enemy", 1.0f, 0},
        {"zombie1", "zombie1(Clone)", "Player", -0.15f, 20},
    };
    for (int row = 0; row < 5; ++row) *gd().heroState(row) = {0, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        const eng::ObjectId victim = dummy(c.targetX, c.targetTag);
        // Comparing with a std::string compares the text; two plain char pointers would be
        // compared by address.
        const bool hero = c.targetTag == std::string("enemy");
        const eng::ObjectId id = spawn(c.templ, {0, kLane, 0}, c.name, hero ? "Player" : "enemy");
        world->send(id, "startMove");
        int n = 0;
        // Stepping one at a time stops the clock in the very step of the first blow, which the
        // clip time checks below depend on. The limit of 100 steps is two seconds, after which the
        // empty list fails the assertion.
        while (target(victim).hits.empty() && n < 100) {
            steps(1);
            ++n;
        }
        ASSERT_EQ(target(victim).hits, std::vector<int>{c.hit});
        // The blow comes in the step in which the attack clip reaches its striking frame (0.2 s;
        // zombies play 1 to 1.1 times as fast).
        const eng::Animator& anim = animatorOf(id, hero ? "body" : "");
        EXPECT_EQ(anim.stateName(), "attack");
        EXPECT_GE(anim.stateTime(), 0.2 - 1e-6);
        // The clip can pass its striking frame by less than one step's progress: 0.02 s at normal
        // speed, 0.022 s at 1.1.
        EXPECT_LT(anim.stateTime(), 0.2 + 0.02 * anim.speed);
        // One blow per cycle of the 0.4 s clip.
        const int cycleSteps = static_cast<int>(std::ceil(0.4 / (0.02 * anim.speed)));
        // Rounded up to whole steps: at speed 1.1 the clip takes 0.4 / 0.022 = 18.2, so 19 steps,
        // enough for the second blow but too few for a third.
        steps(cycleSteps);
        EXPECT_EQ(target(victim).hits.size(), 2u);
        world->remove(id);
        world->remove(victim);
        steps(1);
    }
}

TEST_F(HeroTest, DiesAtZeroHitPointsWithDebrisBloodAndCounters) {
    struct Case {
        float hp;
        int hit;
        int nPeople;
        bool dies;
    };
    // Half a hit point is enough to live on (20.5 less 20). The last case overshoots zero with an
    // empty population, which must stay at 0 and send the top bar nothing.
    const Case cases[] = {{100, 100, 1, true}, {100, 99, 1, false}, {20.5f, 20, 1, false}, {100, 150, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("hp " + std::to_string(c.hp) + " hit " + std::to_string(c.hit));
        recorded("PanelTopBar").clear();
        gd().nPeople = c.nPeople;
        gd().unitScore = 0;
        gd().heroDied = 0;
        const eng::ObjectId id = spawn("blademan", {0.5f, kLane, 0}, "new_blademan", "Player");
        steps(1);
        // Set after the first step, because starting gives the unit its own hit points and would
        // overwrite an earlier value.
        unit<combat::HeroBase>(id).hp = c.hp;
        world->send(id, "hurt", eng::Value{c.hit});
        if (!c.dies) {
            EXPECT_FALSE(gone(id));
            EXPECT_EQ(gd().unitScore, 0);
            EXPECT_EQ(gd().nPeople, c.nPeople);
            world->remove(id);
            steps(1);
            continue;
        }
        // No step has run since the blow, so the unit already counts as gone but its fields can
        // still be read below.
        EXPECT_TRUE(gone(id));
        EXPECT_TRUE(unit<combat::HeroBase>(id).isDead);
        world->send(id, "hurt", eng::Value{c.hit});  // the dead take no more hits
        EXPECT_EQ(gd().nPeople, std::max(0, c.nPeople - 1));
        EXPECT_EQ(recorded("PanelTopBar").size(), c.nPeople > 0 ? 1u : 0u);
        // Checked after the second hit on purpose: a death counted twice would give 400 here and 2
        // in heroDied.
        EXPECT_EQ(gd().unitScore, 200);
        EXPECT_EQ(gd().heroDied, 1);
        const auto pieces = clonesOf("heropieces");
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0]->get<Recorder>()->events, std::vector<std::string>{"explode"});
        EXPECT_FLOAT_EQ(pieces[0]->position().x, 0.5f);
        // The splat comes from either of two templates, so both are gathered and together must
        // make exactly one.
        std::vector<eng::GameObject*> blood = clonesOf("blood1");
        for (eng::GameObject* b : clonesOf("blood2")) blood.push_back(b);
        ASSERT_EQ(blood.size(), 1u);
        EXPECT_FLOAT_EQ(blood[0]->position().y, kLane - 0.1f);
        EXPECT_EQ(blood[0]->get<eng::Sprite>()->sortingOrder, 0);
        steps(250);  // splats last five seconds
        EXPECT_TRUE(clonesOf("blood1").empty() && clonesOf("blood2").empty());
        // Pieces still lying about would be counted again in the next case, which expects exactly
        // one.
        for (eng::GameObject* p : clonesOf("heropieces")) world->remove(p->id());
        steps(1);
    }
}

// The counters, the report and the score have separate conditions. Endless mode drops the report
// and the score, a locked game only the report, and an empty population the report and the
// counters but not the 800 points.
TEST_F(HeroTest, LeavingTheFieldReportsTheHeroByNameToTheGatesBar) {
    struct Case {
        const char* what;
        int nPeople, cLevel;
        bool isLock;
        bool reported;
        int refreshes, died, score;
    };
    const Case cases[] = {
        {"campaign", 1, 0, false, true, 1, 1, 800},
        {"endless mode", 1, -2, false, false, 1, 1, 0},
        {"after the win", 1, 0, true, false, 1, 1, 800},
        {"no population left", 0, 0, false, false, 0, 0, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorded("PanelTopBar").clear();
        recorded("enemyhppbr").clear();
        gd().nPeople = c.nPeople;
        gd().cLevel = c.cLevel;
        gd().isLock = c.isLock;
        gd().heroDied = 0;
        gd().unitScore = 0;
        const eng::ObjectId id = spawn("gunman", {3.35f, kLane, 0}, "new_gunman", "Player");
        world->send(id, "startMove");
        steps(10);
        EXPECT_TRUE(gone(id));
        EXPECT_EQ(recorded("enemyhppbr"),
                  c.reported ? std::vector<std::string>{"hurt new_gunman"} : std::vector<std::string>{});
        EXPECT_EQ(recorded("PanelTopBar").size(), static_cast<std::size_t>(c.refreshes));
        EXPECT_EQ(gd().nPeople, std::max(0, c.nPeople - 1));
        EXPECT_EQ(gd().heroDied, c.died);
        EXPECT_EQ(gd().unitScore, c.score);
        // Walking off counts in heroDied like a death, but leaves no debris.
        EXPECT_TRUE(clonesOf("heropieces").empty());
        steps(1);
    }
}

TEST_F(HeroTest, AHeroExactlyAtTheEnemyBaseStaysUntilALookFindsItBeyond) {
    world->remove(world->findByPath("gate")->id());
    // With a population of 0 the departure would not be reported, and the last check would fail.
    gd().nPeople = 1;
    const eng::ObjectId id = spawn("blademan", {3.3f, kLane, 0}, "new_blademan", "Player");
    world->send(id, "startMove");
    // Keeps the hero at exactly 3.3 for the first look, which shows that standing on the line is
    // not yet beyond it. That look sets canmove again, and a few steps of 0.005 carry the hero
    // past the line before the second.
    unit<combat::HeroBase>(id).canmove = false;
    steps(10);
    EXPECT_FALSE(gone(id));
    EXPECT_TRUE(unit<combat::HeroBase>(id).canmove);
    steps(10);
    EXPECT_TRUE(gone(id));
    EXPECT_EQ(recorded("enemyhppbr"), std::vector<std::string>{"hurt new_blademan"});
}

TEST_F(HeroTest, SawHeroPatrolsBetweenItsLinesTurningAtEachInTurn) {
    world->remove(world->findByPath("gate")->id());
    const eng::ObjectId id = spawn("sawman", {2.5f, kLane, 0}, "new_sawman", "Player");
    world->send(id, "startMove");
    auto& saw = unit<combat::Sawman>(id);
    std::vector<float> turns;  // x at each turn
    float lastSpeed = 0.005f;
    // The way to the third turn is 0.5 + 5 + 5 = 10.5 units, about 2100 steps at 0.005 each, so
    // 2500 leaves some room.
    for (int n = 0; n < 2500 && turns.size() < 3; ++n) {
        steps(1);
        // The right-hand turn at 3.0 comes before the 3.3 at which heroes leave the field, so the
        // patrol must not end there. The check also protects the lookup on the next line.
        ASSERT_FALSE(gone(id));
        const eng::GameObject& o = *world->get(id);
        // A turn is seen as a change of sign in the speed, noted with the position after that
        // step.
        if ((saw.speed > 0) != (lastSpeed > 0)) turns.push_back(o.position().x);
        lastSpeed = saw.speed;
        ASSERT_EQ(o.localScale().x, saw.speed >= 0 ? 1.0f : -1.0f) << "faces its walking direction";
        ASSERT_GE(o.position().x, -2.0f - 1e-4f);
        ASSERT_LE(o.position().x, 3.0f + 1e-4f);
    }
    ASSERT_EQ(turns.size(), 3u);
    // The tolerance is just over one step of 0.005, as a turn falls on whichever step reaches the
    // line.
    EXPECT_NEAR(turns[0], 3.0f, 0.006f);
    EXPECT_NEAR(turns[1], -2.0f, 0.006f);
    EXPECT_NEAR(turns[2], 3.0f, 0.006f);
    EXPECT_EQ(saw.cn, 3);
}

}  // namespace
}  // namespace unittest
