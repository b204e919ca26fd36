// Debris: pieces turned dynamic and pushed once at the burst, the hero's fixed pushes, the zombie's
// random lean, the house's ten random pushes, and every burst object gone two seconds later.
#include "ProjectileFixture.h"

#include <cmath>
#include <set>

using eng::ObjectId;
using eng::Vec2;

namespace {

class DebrisTest : public projtest::FieldTest {
protected:
    DebrisTest() { loadFixture("ProjectilesDebris.json"); }

    // The push a piece took in its first step, read back from its velocity (force units).
    Vec2 pushOf(const eng::GameObject& piece) {
        const eng::Body& body = *piece.get<eng::Body>();
        const Vec2 v = body.velocity();
        const Vec2 g = world->physics().gravity();
        const float dt = static_cast<float>(eng::kStepSeconds);
        return {std::round(v.x / dt * body.mass() - g.x * body.mass()), std::round(v.y / dt * body.mass() - g.y * body.mass())};
    }
    std::vector<const eng::GameObject*> pieces(ObjectId burst, int n) {
        std::vector<const eng::GameObject*> out;
        for (int i = 1; i <= n; ++i) {
            std::string name = "p";
            name += std::to_string(i);
            out.push_back(world->get(burst)->child(name));
        }
        return out;
    }
    static bool isDynamic(const eng::GameObject* p) { return p->get<eng::Body>()->type() == eng::Body::Type::dynamic; }
};

TEST_F(DebrisTest, HeroPiecesFlyWithTheirFivePushesAndLeaveAfterTwoSeconds) {
    const Vec2 expected[] = {{0, 200}, {-20, 220}, {20, 300}, {20, 250}, {-20, 300}};
    std::vector<ObjectId> bursts;
    for (float x : {-1.0f, 2.0f}) {
        const ObjectId b = spawn("heropieces", x, -1.2f);
        steps(3);
        for (const auto* p : pieces(b, 5)) EXPECT_FALSE(isDynamic(p)) << "resting until the burst";
        world->send(b, "explode");
        bursts.push_back(b);
    }
    // The first burst has had one step; take the second one's pushes after its own step.
    steps(1);
    const auto second = pieces(bursts[1], 5);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(isDynamic(second[i]));
        EXPECT_EQ(pushOf(*second[i]), expected[i]) << "p" << i + 1;
    }
    const ObjectId firstPiece = second[0]->id();
    const float startY = second[2]->position().y;
    steps(10);
    EXPECT_GT(second[2]->position().y, startY + 0.3f) << "the pieces fly up";
    EXPECT_NE(second[2]->localRotation(), 0.0f) << "pushed at the world origin, away from their centres: they spin";
    steps(86);  // the second burst is 1.94 s old, the first 2.0 s
    EXPECT_FALSE(world->exists(bursts[0]));
    EXPECT_TRUE(world->exists(bursts[1]));
    steps(3);
    EXPECT_FALSE(world->exists(bursts[1]));
    EXPECT_FALSE(world->exists(firstPiece)) << "pieces go with their burst";
}

TEST_F(DebrisTest, ZombiePiecesLeanRightByARandomPartDrawnPerPiece) {
    const Vec2 base[] = {{0, 200}, {-20, 220}, {20, 300}, {20, 250}, {-20, 300}};
    bool variesWithinABurst = false;
    for (int n = 0; n < 10; ++n) {
        const ObjectId b = spawn("zombiepieces", 0.0f, -1.2f);
        steps(1);
        world->send(b, "explode");
        steps(1);
        std::set<float> sideways;
        const auto ps = pieces(b, 5);
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(isDynamic(ps[i]));
            const Vec2 push = pushOf(*ps[i]);
            const float r = push.x - base[i].x;
            EXPECT_GE(r, 0.0f);
            EXPECT_LE(r, 39.0f);
            EXPECT_EQ(push.y, base[i].y);
            sideways.insert(r);
        }
        variesWithinABurst = variesWithinABurst || sideways.size() > 1;
        steps(99);
        EXPECT_FALSE(world->exists(b)) << "burst " << n;
    }
    EXPECT_TRUE(variesWithinABurst) << "a fresh sideways part for every piece";
}

TEST_F(DebrisTest, HouseDebrisBurstsWhenEnabledWithTenRandomPushes) {
    eng::GameObject& house = obj("housedestroy");
    const ObjectId id = house.id();
    steps(5);
    const auto ps = pieces(id, 10);
    for (const auto* p : ps) EXPECT_FALSE(isDynamic(p)) << "disabled: nothing happens";
    // What the falling house does: detach the debris at its place and enable the burst.
    house.setPosition(eng::Vec3{-2.5f, -0.9f, 0});
    house.getInChildren<eng::Behaviour>()->setEnabled(true);
    steps(1);
    int left = 0;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(isDynamic(ps[i])) << "p" << i + 1;
        const Vec2 push = pushOf(*ps[i]);
        EXPECT_GE(std::fabs(push.x), 100.0f);
        EXPECT_LE(std::fabs(push.x), 199.0f);
        EXPECT_GE(push.y, 200.0f);
        EXPECT_LE(push.y, 399.0f);
        left += push.x < 0;
    }
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 10);
    steps(98);
    EXPECT_TRUE(world->exists(id));
    steps(1);
    EXPECT_FALSE(world->exists(id)) << "2 s after the burst";
}

}  // namespace
