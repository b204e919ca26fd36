// Zombie units: the rewards of each kind's kill, the gate's death marking the battle as won, hit
// points by level, the look to the left, and the drop far off the left edge.
#include <string>
#include <vector>

#include "UnitFixture.h"
#include "combat/EnemyBase.h"

namespace unittest {
namespace {

using EnemyTest = UnitTest;

// Each kind is killed once from known counters, so the differences are that kill's rewards alone:
// zombie1 takes the coins from 100 to 110, gaint from 100 to 400.
TEST_F(EnemyTest, AKillPaysTheKindsRewardsOnceAndBurstsIntoDebris) {
    struct Case {
        const char* templ;
        int coin, rage, score;
    };
    const Case cases[] = {
        {"zombie1", 10, 10, 100}, {"faster", 20, 15, 150},  {"wolf", 50, 30, 200},    {"thrower", 80, 40, 300},
        {"ghost", 100, 50, 500},  {"exploder", 80, 40, 300}, {"gaint", 300, 200, 1000}, {"gate", 10, 10, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        const bool isGate = c.templ == std::string("gate");
        // The gate already stands in the scene and is looked up there, while the other kinds are
        // spawned.
        const eng::ObjectId id = isGate ? world->findByPath("gate")->id() : spawn(c.templ, {0.5f, kLane, 0}, "", "enemy");
        steps(1);
        gd().coin = 100;
        gd().rage = 0;
        gd().unitScore = 0;
        gd().enemyKilled = 0;
        gd().gate_destroyed = false;
        // Earlier messages are dropped, so the check below can demand exactly one refreshView for
        // the kill.
        recorded("PanelTopBar").clear();
        // At 1 hit point a hit of 1 kills; a second hit finds it dead.
        unit<combat::EnemyBase>(id).hp = 1;
        world->send(id, "hurt", eng::Value{1});
        // No step runs between the two hits, so the dead unit itself must ignore the second.
        // Otherwise zombie1 would pay twice, leaving 120 coins and two kills.
        world->send(id, "hurt", eng::Value{1});
        EXPECT_TRUE(gone(id));
        EXPECT_EQ(gd().coin, 100 + c.coin);
        EXPECT_EQ(gd().rage, c.rage);
        EXPECT_EQ(gd().unitScore, c.score);
        EXPECT_EQ(gd().enemyKilled, 1);
        EXPECT_EQ(gd().gate_destroyed, isGate);
        EXPECT_EQ(recorded("PanelTopBar"), std::vector<std::string>{"refreshView"});
        const auto pieces = clonesOf("zombiepieces");
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0]->get<Recorder>()->events, std::vector<std::string>{"explode"});
        // The blood may be either of two kinds, so both are gathered and together they must make
        // exactly one.
        std::vector<eng::GameObject*> blood = clonesOf("blood3");
        for (eng::GameObject* b : clonesOf("blood4")) blood.push_back(b);
        ASSERT_EQ(blood.size(), 1u);
        EXPECT_EQ(blood[0]->get<eng::Sprite>()->sortingOrder, 0);
        // Leftovers are removed because the next case again expects exactly one debris burst and
        // one blood object.
        for (eng::GameObject* o : pieces) world->remove(o->id());
        for (eng::GameObject* o : blood) world->remove(o->id());
        steps(1);
    }
}

// The rise is a single factor of 1.5 from level 2 on, not one per level: zombie1 goes from 60 to
// 90 at level 2, thrower from 300 to 450 at level 3. Negative levels keep the base value, so -2
// still gives 60, and the gate stays at 230 even at level 4.
TEST_F(EnemyTest, HitPointsRiseByHalfFromCampaignLevelTwoExceptTheGates) {
    struct Case {
        const char* templ;
        int cLevel;
        float hp;
    };
    const Case cases[] = {
        {"zombie1", 1, 60}, {"zombie1", 2, 90},  {"zombie1", -1, 60}, {"zombie1", -2, 60}, {"faster", 5, 225},
        {"thrower", 0, 300}, {"thrower", 3, 450}, {"gaint", 2, 3000},  {"gate", 4, 230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templ) + " at level " + std::to_string(c.cLevel));
        // The level is set before the unit is made, since the hit points are read after its first
        // step.
        gd().cLevel = c.cLevel;
        // The gate is the scene's own object: load the scene again so that it starts anew.
        if (c.templ == std::string("gate"))
            world->loadSceneNow(std::string(GB_SOURCE_DIR) + "/tests/fixtures/scenes/Units.json");
        const eng::ObjectId id =
            c.templ == std::string("gate") ? world->findByPath("gate")->id() : spawn(c.templ, {0.5f, kLane, 0});
        steps(1);
        EXPECT_FLOAT_EQ(unit<combat::EnemyBase>(id).hp, c.hp);
        world->remove(id);
        steps(1);
    }
}

// In the first case the hero at 0 shares the zombie's x and the unit at -0.1 has the enemy tag, so
// the hero at -0.15 is the target. In the second, nothing stands to the left and no target is
// found.
TEST_F(EnemyTest, LooksLeftOnlyAndPassesOverAHeroAtItsOwnX) {
    struct Spot {
        float x;
        const char* tag;
    };
    struct Case {
        const char* what;
        std::vector<Spot> spots;
        int expected;  // index into spots, -1 for none
    };
    // The plain zombie at x = 0 looks 0.2 to its left.
    const Case cases[] = {
        {"same x passed over", {{0.0f, "Player"}, {-0.15f, "Player"}, {-0.1f, "enemy"}}, 1},
        {"behind it and at its x", {{0.0f, "Player"}, {0.3f, "Player"}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<eng::ObjectId> ids;
        for (const Spot& s : c.spots) ids.push_back(dummy(s.x, s.tag));
        const eng::ObjectId id = spawn("zombie1", {0, kLane, 0}, "", "enemy");
        world->send(id, "startMove");
        auto& zombie = unit<combat::EnemyBase>(id);
        // Standing still keeps the zombie at x = 0, so the distances stay exact. It also shows the
        // look's own effect: canmove turns true again only when no target is found.
        zombie.canmove = false;
        steps(15);
        steps(1);
        if (c.expected < 0) {
            EXPECT_FALSE(zombie.cEnemy);
            EXPECT_TRUE(zombie.canmove);
            EXPECT_EQ(animatorOf(id).stateName(), "run");
        } else {
            EXPECT_EQ(zombie.cEnemy, ids[c.expected]);
            // The distance is kept as a positive number, so a hero at -0.15 gives 0.15.
            EXPECT_FLOAT_EQ(zombie.enemyDis, -c.spots[c.expected].x);
            EXPECT_FALSE(zombie.canmove);
            EXPECT_EQ(animatorOf(id).stateName(), "attack");
        }
        world->remove(id);
        // A dummy left at -0.15 would be found by the next case, which expects no target.
        for (eng::ObjectId d : ids) world->remove(d);
        steps(1);
    }
}

TEST_F(EnemyTest, AZombieFoundLeftOfMinusTenIsDroppedWithoutReward) {
    // The limit is strict: a zombie at exactly -10 stays, one at -10.01 is dropped.
    for (const float x : {-10.0f, -10.01f}) {
        SCOPED_TRACE(x);
        gd().coin = 0;
        const eng::ObjectId id = spawn("zombie1", {x, kLane, 0}, "", "enemy");
        world->send(id, "startMove");
        // The zombie must not walk, or the one placed at -10 could cross the limit before it is
        // checked.
        unit<combat::EnemyBase>(id).canmove = false;
        steps(15);
        EXPECT_EQ(gone(id), x < -10.0f);
        // Unchanged coins and no debris show that the drop does not go through the kill that pays
        // rewards.
        EXPECT_EQ(gd().coin, 0);
        EXPECT_TRUE(clonesOf("zombiepieces").empty());
        world->remove(id);
        steps(1);
    }
}

}  // namespace
}  // namespace unittest
