// Projectiles: the grenade's damage by the bomb thrower's damage level, the areas each blast
// reaches, bursting (and sounding) on the ground only, the stone reaching the house through its
// detector, the air bomb's column and its blast drawn behind the house, and the tank shell.
#include "ProjectileFixture.h"

#include "core/GameData.h"
#include "engine/Sprite.h"

using eng::ObjectId;

namespace {

class ProjectileTest : public projtest::FieldTest {
protected:
    ProjectileTest() { loadFixture("Projectiles.json"); }
};

// Ground top at y = -1.45; a grenade or stone dropped straight comes to rest at about (x, -1.40).
constexpr float kLaneY = -1.3f;

TEST_F(ProjectileTest, GrenadeDamageFollowsTheBombThrowersDamageLevel) {
    struct Case {
        int level;
        int damage;
    };
    const Case cases[] = {{0, 50}, {1, 55}, {3, 65}, {6, 80}};
    std::vector<ObjectId> targets;
    float x = -8;
    for (const Case& c : cases) {
        core::GameData::getInstance(*world).hero2State = {6, c.level, 2};  // only the damage level counts
        targets.push_back(spawn("probe", x, kLaneY, "enemy"));
        launch("bomb", x, -1.0f);
        steps(1);  // the grenade takes the level when it starts
        x += 3;
    }
    core::GameData::getInstance(*world).hero2State = {0, 0, 0};
    steps(60);
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_EQ(probe(targets[i]).hurts, std::vector<int>{cases[i].damage}) << "damage level " << cases[i].level;
}

TEST_F(ProjectileTest, GrenadeAndStoneHurtTheirSideInsideTheSquareOnly) {
    // Offsets from the drop point; probes are 0.2 x 0.2, the square reaches 0.3 each way.
    struct Case {
        const char* templ;
        float dx, y;
        const char* tag;
        int expected;
        const char* why;
    };
    const Case cases[] = {
        {"probe", 0.0f, kLaneY, "enemy", 50, "under the grenade"},
        {"probe", 0.35f, kLaneY, "enemy", 50, "edge 0.25 to the right"},
        {"probe", -0.35f, kLaneY, "enemy", 50, "edge 0.25 to the left"},
        {"probe", 0.45f, kLaneY, "enemy", 0, "edge 0.35 to the right"},
        {"probe", 0.0f, -0.95f, "enemy", 0, "above the square"},
        {"probe", 0.1f, kLaneY, "Player", 0, "a hero is not the grenade's target"},
        {"twin", -0.1f, kLaneY, "enemy", 100, "two colliders, two hits"},
    };
    std::vector<ObjectId> ids;
    for (const Case& c : cases) ids.push_back(spawn(c.templ, 0.0f + c.dx, c.y, c.tag));
    launch("bomb", 0.0f, -1.0f);
    // The stone, the other way round: heroes and the house are its targets.
    const ObjectId hero = spawn("probe", 4.2f, kLaneY, "Player");
    const ObjectId heroOutside = spawn("probe", 4.5f, kLaneY, "Player");
    const ObjectId zombie = spawn("probe", 4.0f, kLaneY, "enemy");
    launch("stone", 4.0f, -1.0f);
    steps(60);
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(probe(ids[i]).total(), cases[i].expected) << cases[i].why;
    EXPECT_EQ(probe(hero).hurts, std::vector<int>{50});
    EXPECT_EQ(probe(heroOutside).total(), 0);
    EXPECT_EQ(probe(zombie).total(), 0);
}

TEST_F(ProjectileTest, GrenadeBurstsWhereItLandsNotWhereItMeetsAUnit) {
    // Dropped straight through a zombie standing in its path, high above the ground.
    const ObjectId inPath = spawn("probe", 1.0f, 0.5f, "enemy");
    const ObjectId g = launch("bomb", 1.0f, 1.2f);
    // And one landing on a ledge of the ground layer that is not the ground.
    const ObjectId onLedge = launch("bomb", 8.0f, 0.0f);
    const ObjectId nearLedge = spawn("probe", 8.1f, -0.35f, "enemy");
    steps(25);
    ASSERT_TRUE(world->exists(g)) << "flies through the unit";
    EXPECT_LT(world->get(g)->position().y, 0.4f);
    EXPECT_EQ(world->find("explode(Clone)"), nullptr);
    EXPECT_FALSE(played("explosion")) << "silent in flight";
    steps(40);
    EXPECT_FALSE(world->exists(g)) << "gone at its burst";
    const eng::GameObject* fx = world->find("explode(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->position().x, 1.0f, 0.01f);
    EXPECT_NEAR(fx->position().y, -1.40f, 0.02f) << "the blast stands where the grenade landed";
    EXPECT_EQ(fx->localRotation(), 0.0f);
    EXPECT_EQ(probe(inPath).total(), 0) << "out of the square when it burst";
    // The ledge grenade rests there unburst, for good.
    steps(100);
    EXPECT_TRUE(world->exists(onLedge));
    EXPECT_NEAR(world->get(onLedge)->position().y, -0.40f, 0.02f);
    EXPECT_EQ(probe(nearLedge).total(), 0);
}

TEST_F(ProjectileTest, BlastEffectsLeaveAfterTheirTime) {
    launch("bomb", 0.0f, -1.3f);
    launch("stone", 2.0f, -1.3f);
    int landed = -1;
    for (int i = 0; i < 30 && landed < 0; ++i) {
        steps(1);
        if (world->find("explode(Clone)")) landed = i;
    }
    ASSERT_GE(landed, 0);
    ASSERT_NE(world->find("dust(Clone)"), nullptr) << "the stone bursts into dust";
    EXPECT_TRUE(played("explosion"));
    EXPECT_TRUE(played("za"));
    steps(55);  // 1.1 s after the burst
    EXPECT_NE(world->find("explode(Clone)"), nullptr);
    EXPECT_NE(world->find("dust(Clone)"), nullptr);
    steps(5);  // 1.2 s
    EXPECT_EQ(world->find("explode(Clone)"), nullptr);
    EXPECT_EQ(world->find("dust(Clone)"), nullptr);
}

TEST_F(ProjectileTest, StoneHurtsTheHouseThroughItsDetector) {
    // houseDetect spans x -2.3..-2.1 at y -1.4..-1.2; the house's own box ends at x = -2.5.
    const ObjectId s = launch("stone", -1.85f, -1.0f);
    steps(60);
    EXPECT_FALSE(world->exists(s));
    EXPECT_EQ(obj("basement").get<projtest::HurtProbe>()->hurts, std::vector<int>{50});
}

TEST_F(ProjectileTest, AirBombHurtsZombiesInTheColumnAboveItsLandingPoint) {
    // Probes 5 units above the landing point; the column is 0.5 to each side.
    struct Case {
        float dx;
        const char* tag;
        std::vector<int> expected;
        const char* why;
    };
    const Case cases[] = {
        {0.5f, "enemy", {50, 500}, "edge 0.4 sideways: the bomb, then the tank blast it clones"},
        {-0.5f, "enemy", {50, 500}, "edge 0.4 to the other side"},
        {0.7f, "enemy", {}, "edge 0.6 sideways"},
        {0.0f, "Player", {}, "heroes are spared"},
    };
    std::vector<ObjectId> ids;
    for (const Case& c : cases) ids.push_back(spawn("probe", 1.0f + c.dx, 3.6f, c.tag));
    const ObjectId bomb = launch("airbomb", 1.0f, -0.8f, {0, -1});
    steps(60);
    EXPECT_FALSE(world->exists(bomb));
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(probe(ids[i]).hurts, cases[i].expected) << cases[i].why;
    EXPECT_TRUE(played("explosion"));
    const eng::GameObject* fx = world->find("tankfire(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->get<eng::Sprite>()->sortingOrder, 5) << "well right of the house: drawn as the template says";
}

TEST_F(ProjectileTest, AirBombBlastAtTheHouseIsDrawnBehindIt) {
    // The house stands at x = -3: a blast left of x = -2 goes behind everything.
    launch("airbomb", -2.2f, -0.8f);
    steps(60);
    const eng::GameObject* fx = world->find("tankfire(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->get<eng::Sprite>()->sortingOrder, 0);
}

TEST_F(ProjectileTest, AirBombAfterTheHouseFellVanishesWithoutABlast) {
    world->remove(obj("basement").id());
    steps(1);
    const ObjectId zombie = spawn("probe", 0.0f, kLaneY, "enemy");
    const ObjectId bomb = launch("airbomb", 0.0f, -1.2f);
    steps(1);
    EXPECT_FALSE(world->exists(bomb));
    steps(30);
    EXPECT_EQ(world->find("tankfire(Clone)"), nullptr);
    EXPECT_EQ(probe(zombie).total(), 0);
    EXPECT_FALSE(played("explosion"));
}

TEST_F(ProjectileTest, TankShellHurtsZombiesInItsColumnOnce) {
    const ObjectId near = spawn("probe", 2.4f, 4.0f, "enemy");
    const ObjectId far = spawn("probe", 2.7f, kLaneY, "enemy");
    const ObjectId hero = spawn("probe", 2.0f, kLaneY, "Player");
    const ObjectId twin = spawn("twin", 1.9f, kLaneY, "enemy");
    steps(1);
    const ObjectId shell = spawn("tankfire", 2.0f, -1.4f);
    steps(30);
    EXPECT_TRUE(world->exists(shell)) << "the tank removes it, not the shell itself";
    EXPECT_EQ(probe(near).hurts, std::vector<int>{500});
    EXPECT_EQ(probe(far).total(), 0);
    EXPECT_EQ(probe(hero).total(), 0);
    EXPECT_EQ(probe(twin).hurts, (std::vector<int>{500, 500}));
    EXPECT_FALSE(played("explosion")) << "the tank sounds its own shot";
}

}  // namespace
