// The special zombies and the throwers: the jump's height and length, the giant's column, the
// exploder's burst, the ghost's vanishing (not started again while one is under way), and the
// push of thrown grenades and stones.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "UnitFixture.h"
#include "combat/EnemyBase.h"
#include "combat/Ghoster.h"
#include "combat/HeroBase.h"
#include "combat/JumpZombie.h"
#include "engine/Body.h"

namespace unittest {
namespace {

using SpecialEnemyTest = UnitTest;

TEST_F(SpecialEnemyTest, AJumpRisesSeventyEightHundredthsAndLastsTwentyThreeSteps) {
    const eng::ObjectId hero = dummy(1.9f, "Player");
    const eng::ObjectId id = spawn("wolf", {2.0f, kLane, 0}, "", "enemy");
    steps(1);
    auto& wolf = unit<combat::JumpZombie>(id);
    const auto pos = [&] { return world->get(id)->position(); };
    // Holding a target right of x = -0.3 it jumps, with 89 chances in 99 per step.
    wolf.cEnemy = hero;
    float xBefore = pos().x;
    for (int n = 0; n < 100 && !wolf.isJump; ++n) {
        xBefore = pos().x;
        steps(1);
    }
    ASSERT_TRUE(wolf.isJump);
    EXPECT_FALSE(wolf.cEnemy) << "the jump drops the target";
    EXPECT_FLOAT_EQ(wolf.jumpStartY, kLane);
    int jumpSteps = 1;
    float top = pos().y;
    while (wolf.isJump && jumpSteps < 100) {
        steps(1);
        ++jumpSteps;
        top = std::max(top, pos().y);
    }
    EXPECT_EQ(jumpSteps, 23);
    EXPECT_NEAR(top - kLane, 0.78f, 1e-4f);
    EXPECT_EQ(pos().y, kLane);
    EXPECT_NEAR(pos().x - xBefore, -0.69f, 1e-4f);

    // Near the house it stays and fights.
    const eng::ObjectId nearHouse = spawn("wolf", {-0.5f, kLane, 0}, "", "enemy");
    steps(1);
    auto& fighter = unit<combat::JumpZombie>(nearHouse);
    fighter.cEnemy = hero;
    steps(100);
    EXPECT_FALSE(fighter.isJump);
    EXPECT_EQ(fighter.cEnemy, hero);
    EXPECT_EQ(world->get(nearHouse)->position().y, kLane);
}

TEST_F(SpecialEnemyTest, GiantsStrikeHurtsEveryHeroInItsColumnAndNoneBeyond) {
    struct Spot {
        const char* what;
        float x, y;
        const char* tag;
        bool hit;
    };
    // The giant at (0, lane); dummies are 0.2 wide, from their y up 0.5.
    const Spot spots[] = {
        {"5 units above, edge 0.4 from the line", 0.5f, kLane + 5.0f, "Player", true},
        {"5 units above, edge 0.6 from the line", 0.7f, kLane + 5.0f, "Player", false},
        {"beside, edge 0.35 away", -0.45f, kLane, "Player", true},
        {"below, top 0.4 under its feet", 0.0f, kLane - 0.9f, "Player", true},
        {"below, top 1.2 under its feet", 0.0f, kLane - 1.7f, "Player", false},
        {"a zombie beside it", 0.1f, kLane, "enemy", false},
    };
    std::vector<eng::ObjectId> ids;
    for (const Spot& s : spots) ids.push_back(dummy(s.x, s.tag, s.y));
    const eng::ObjectId id = spawn("gaint", {0, kLane, 0}, "", "enemy");
    steps(1);
    world->send(id, "attack");
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(target(ids[i]).hits, spots[i].hit ? std::vector<int>{80} : std::vector<int>{}) << spots[i].what;
    ASSERT_EQ(clonesOf("groundattack").size(), 1u);
    steps(61);
    EXPECT_TRUE(clonesOf("groundattack").empty()) << "the effect lasts 1.2 s";
}

TEST_F(SpecialEnemyTest, ExploderBurstsOnceFreezesAndLeavesWithoutRewardUnlessKilled) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed after the burst" : "left to vanish");
        gd().coin = gd().rage = gd().unitScore = 0;
        const eng::ObjectId near1 = dummy(-0.1f, "Player");
        const eng::ObjectId near2 = dummy(0.15f, "Player");
        const eng::ObjectId far = dummy(0.5f, "Player");
        const eng::ObjectId id = spawn("exploder", {0, kLane, 0}, "", "enemy");
        steps(1);
        world->send(id, "startMove");
        world->send(id, "attack");
        EXPECT_EQ(target(near1).hits, std::vector<int>{200});
        EXPECT_EQ(target(near2).hits, std::vector<int>{200});
        EXPECT_TRUE(target(far).hits.empty());
        auto& exploder = unit<combat::EnemyBase>(id);
        EXPECT_TRUE(exploder.isOver);
        EXPECT_FALSE(world->get(id)->child("shadow")->get<eng::Sprite>()->visible);
        steps(50);
        ASSERT_FALSE(gone(id));
        EXPECT_EQ(world->get(id)->position().x, 0.0f) << "frozen where it burst";
        if (killed) {
            world->send(id, "hurt", eng::Value{100000});
            EXPECT_EQ(gd().coin, 80);
            EXPECT_EQ(gd().rage, 40);
            EXPECT_EQ(gd().unitScore, 300);
        } else {
            steps(45);
            EXPECT_FALSE(gone(id));
            steps(10);
            EXPECT_TRUE(gone(id)) << "removed two seconds after the burst";
            EXPECT_EQ(gd().coin, 0);
            EXPECT_TRUE(clonesOf("zombiepieces").empty());
        }
        for (eng::ObjectId d : {near1, near2, far, id}) world->remove(d);
        for (eng::GameObject* o : clonesOf("zombiepieces")) world->remove(o->id());
        steps(1);
    }
}

TEST_F(SpecialEnemyTest, GhostVanishesOnceAtItsLineAndShowsAgainWithoutRestarting) {
    // Standing still on the line one unit left of the enemy's base, the crossing test holds in
    // every step; only one vanishing may run at a time.
    const float line = world->findByPath("enemy")->position().x - 1.0f;
    const eng::ObjectId id = spawn("ghost", {line, kLane, 0}, "", "enemy");
    steps(1);
    auto& ghost = unit<combat::Ghoster>(id);
    const eng::GameObject& o = *world->get(id);
    const auto allHidden = [&](bool hidden) {
        for (const char* part : {"", "arm", "shadow"}) {
            const eng::GameObject* p = *part ? o.child(part) : &o;
            if (p->get<eng::Sprite>()->visible == hidden) return false;
        }
        return true;
    };
    // The crossing came in the first step; the wait of one second ends 50 steps after it began.
    steps(48);
    EXPECT_TRUE(ghost.canAttack) << "before the second is up";
    steps(1);
    EXPECT_FALSE(ghost.canAttack);
    EXPECT_EQ(o.tag(), "Untagged");
    EXPECT_FLOAT_EQ(ghost.speed, -0.02f);
    EXPECT_TRUE(allHidden(true));
    const auto cloud = clonesOf("disappear");
    ASSERT_EQ(cloud.size(), 1u);
    EXPECT_EQ(cloud[0]->child("cloud")->get<eng::Sprite>()->sortingOrder, o.get<eng::Sprite>()->sortingOrder);
    world->send(id, "hurt", eng::Value{1000});
    EXPECT_FLOAT_EQ(ghost.hp, 200.0f) << "untouchable while hidden";

    // It shows again three or four seconds later. Had a vanishing started in every step on the
    // line, clouds would keep coming and it would stay hidden.
    int hiddenSteps = 0;
    while (!ghost.canAttack && hiddenSteps < 300) {
        steps(1);
        ++hiddenSteps;
        ASSERT_LE(clonesOf("disappear").size(), 1u);
    }
    EXPECT_TRUE(hiddenSteps == 150 || hiddenSteps == 200) << hiddenSteps;
    EXPECT_EQ(o.tag(), "enemy");
    EXPECT_FLOAT_EQ(ghost.speed, -0.005f);
    EXPECT_TRUE(allHidden(false));
    world->send(id, "hurt", eng::Value{10});
    EXPECT_FLOAT_EQ(ghost.hp, 190.0f);
}

TEST_F(SpecialEnemyTest, GhostDeactivatedDuringItsWaitVanishesAnewOnceBack) {
    // Deactivation stops the vanishing's routines; back on the line, the ghost starts a new one
    // and vanishes one second after its return, not one second after the first crossing.
    const float line = world->findByPath("enemy")->position().x - 1.0f;
    const eng::ObjectId id = spawn("ghost", {line, kLane, 0}, "", "enemy");
    steps(1);
    auto& ghost = unit<combat::Ghoster>(id);
    eng::GameObject& o = *world->get(id);
    steps(20);
    o.setActive(false);
    steps(20);
    o.setActive(true);
    steps(48);
    EXPECT_TRUE(ghost.canAttack) << "the first wait was stopped with its object";
    steps(2);
    EXPECT_FALSE(ghost.canAttack) << "a new wait began at the first step back";
    EXPECT_EQ(o.tag(), "Untagged");
    EXPECT_EQ(clonesOf("disappear").size(), 1u);
}

TEST_F(SpecialEnemyTest, ThrowsGoHigherForFartherTargets) {
    struct Case {
        const char* templ;
        const char* projectile;
        bool holdsTarget;
        float enemyDis;
        bool throws;
        float lift;  // upward force
        float push;  // sideways force
        float height;
    };
    const Case cases[] = {
        {"bombman", "bomb", true, 0.3f, true, 100, 100, 0.4f},
        {"bombman", "bomb", true, 2.0f, true, 200, 100, 0.4f},
        {"bombman", "bomb", true, 3.2f, true, 300, 100, 0.4f},
        {"bombman", "bomb", false, 2.0f, false, 0, 0, 0},
        {"thrower", "stone", true, 0.5f, true, 100, -100, 0.3f},
        {"thrower", "stone", true, 1.5f, true, 150, -100, 0.3f},
        // The target died just before the striking frame: thrown anyway, by the last distance.
        {"thrower", "stone", false, 2.0f, true, 200, -100, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templ) + " at " + std::to_string(c.enemyDis));
        const bool hero = c.templ == std::string("bombman");
        const eng::ObjectId victim = dummy(hero ? 1.0f : -1.0f, hero ? "enemy" : "Player");
        const eng::ObjectId id = spawn(c.templ, {0, kLane, 0}, hero ? "new_bombman" : "", hero ? "Player" : "enemy");
        steps(1);
        const eng::ObjectId held = c.holdsTarget ? victim : eng::ObjectId{};
        if (hero) {
            unit<combat::HeroBase>(id).cEnemy = held;
            unit<combat::HeroBase>(id).enemyDis = c.enemyDis;
        } else {
            unit<combat::EnemyBase>(id).cEnemy = held;
            unit<combat::EnemyBase>(id).enemyDis = c.enemyDis;
        }
        world->send(id, "attack");
        EXPECT_EQ(target(victim).hits, c.holdsTarget ? std::vector<int>{0} : std::vector<int>{}) << "a blow of 0";
        const auto thrown = clonesOf(c.projectile);
        ASSERT_EQ(thrown.size(), c.throws ? 1u : 0u);
        if (c.throws) {
            EXPECT_FLOAT_EQ(thrown[0]->position().y, kLane + c.height);
            const eng::ObjectId p = thrown[0]->id();
            steps(1);
            const eng::Body& body = *world->get(p)->get<eng::Body>();
            EXPECT_EQ(body.type(), eng::Body::Type::dynamic);
            // Without gravity one step's velocity is force x step / mass: its direction shows the push.
            const eng::Vec2 v = body.velocity();
            EXPECT_NEAR(v.y / std::fabs(v.x), c.lift / std::fabs(c.push), 1e-4);
            EXPECT_EQ(v.x > 0, c.push > 0);
            world->remove(p);
        }
        world->remove(id);
        world->remove(victim);
        steps(1);
    }
}

}  // namespace
}  // namespace unittest
