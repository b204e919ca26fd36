// Physics: queries, contacts read after the step (trigger entry between non-dynamic bodies too),
// bodies switching type and forces.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Body.h"
#include "engine/Collider.h"
#include "engine/EngineFixture.h"

using namespace fixture;
using eng::Vec2;

namespace {
std::vector<std::string> names(eng::World& w, const std::vector<eng::ColliderHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(w.get(h.object)->name());
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

TEST_F(EngineTest, QueriesFindEachColliderOnce) {
    // Boxes 1x1; "near" and "far" stand 5 up, their nearest edges 0.4 and 0.6 beside the column.
    loadJson(R"({"objects": [
      {"name": "here", "position": [0, 0], "components": [{"type": "Collider", "size": [1, 1]}, {"type": "Collider", "size": [0.5, 0.5]}]},
      {"name": "near", "position": [0.9, 5], "components": [{"type": "Collider", "size": [1, 1]}]},
      {"name": "far", "position": [-1.1, 5], "components": [{"type": "Collider", "size": [1, 1]}]},
      {"name": "ball", "position": [3, 0], "components": [{"type": "Collider", "shape": "circle", "radius": 0.25, "trigger": true}]},
      {"name": "off", "active": false, "position": [0, 0], "components": [{"type": "Collider", "size": [1, 1]}]}
    ]})");
    steps(1);
    auto& ph = world->physics();
    // Box overlap, corners in any order; triggers count; two colliders of one object are two hits.
    EXPECT_EQ(names(*world, ph.overlapBox({-0.6f, -0.6f}, {3.0f, 0.1f})), (std::vector<std::string>{"ball", "here", "here"}));
    EXPECT_EQ(names(*world, ph.overlapBox({3.3f, 0.3f}, {3.2f, 0.2f})), (std::vector<std::string>{})) << "fattened bounds are not a hit";
    EXPECT_EQ(names(*world, ph.overlapBox({2.8f, -0.1f}, {2.76f, 0.1f})), (std::vector<std::string>{"ball"}));
    // The column sweep of radius 0.5 straight up, with no length limit.
    EXPECT_EQ(names(*world, ph.sweepCircle({0, 1.2f}, 0.5f, {0, 1})), (std::vector<std::string>{"near"}));
    EXPECT_EQ(names(*world, ph.sweepCircle({-20, 5}, 0.1f, {1, 0})), (std::vector<std::string>{"far", "near"}));
    // Point query.
    EXPECT_EQ(names(*world, ph.overlapPoint({3.2f, 0})), (std::vector<std::string>{"ball"}));
    EXPECT_EQ(names(*world, ph.overlapPoint({3.3f, 0})), (std::vector<std::string>{}));
}

TEST_F(EngineTest, OneBodysBoxTestAgreesWithTheBoxQueryWhateverWasAskedBefore) {
    // overlapsBox keeps its last box for the next call with the same corners: boxes that share a
    // corner, swap their corners or differ only in the sign of a zero follow one another here, each
    // asked of every body, and every answer is the box query's.
    loadJson(R"({"objects": [
      {"name": "left", "position": [-0.5, 0], "components": [{"type": "Collider", "size": [0.4, 0.4]}]},
      {"name": "right", "position": [0.5, 0], "components": [{"type": "Collider", "size": [0.4, 0.4]}]},
      {"name": "ball", "position": [0, 1], "components": [{"type": "Collider", "shape": "circle", "radius": 0.2}]}
    ]})");
    steps(1);
    auto& ph = world->physics();
    struct Box {
        Vec2 a, b;
    };
    const Box boxes[] = {
        {{-1, -1}, {0, 1}},      {{-1, -1}, {1, 1}},   {{1, 1}, {-1, -1}},   {{-1, -1}, {-0.0f, 1}},
        {{-1, -1}, {0.29f, 1}},  {{-1, -1}, {0.31f, 1}}, {{0.2f, 0.5f}, {-0.2f, 2}}, {{0.2f, 0.5f}, {0.25f, 2}},
    };
    for (int round = 0; round < 2; ++round)
        for (const Box& box : boxes) {
            std::vector<std::string> expected = names(*world, ph.overlapBox(box.a, box.b));
            expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
            std::vector<std::string> got;
            for (const char* n : {"left", "right", "ball"})
                if (ph.overlapsBox(obj(n).id(), box.a, box.b)) got.push_back(n);
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, expected) << "box " << box.a.x << "," << box.a.y << " " << box.b.x << "," << box.b.y;
        }
}

TEST_F(EngineTest, TriggerEntryBetweenTwoKinematicBodiesIsReportedOnce) {
    loadJson(R"({"objects": [
      {"name": "mover", "position": [-2, 0], "components": [{"type": "Body", "bodyType": "kinematic"}, {"type": "Collider", "size": [0.5, 0.5], "trigger": true}, {"type": "Recorder"}]},
      {"name": "zone", "position": [0, 0], "components": [{"type": "Body", "bodyType": "kinematic"}, {"type": "Collider", "size": [0.5, 0.5]}, {"type": "Recorder"}]},
      {"name": "wall", "position": [0, 0.1], "components": [{"type": "Collider", "size": [0.5, 0.5], "trigger": true}, {"type": "Recorder"}]}
    ]})");
    steps(2);
    EXPECT_EQ(beh<Recorder>("zone").triggers, 1) << "the two overlapping non-dynamic colliders";
    EXPECT_EQ(beh<Recorder>("wall").triggers, 1);
    beh<Recorder>("zone").triggers = 0;
    eng::GameObject& mover = obj("mover");
    for (int i = 0; i < 100; ++i) {
        mover.setPosition(Vec2{-2.0f + 0.04f * static_cast<float>(i), 0});
        steps(1);
    }
    EXPECT_EQ(beh<Recorder>("mover").triggers, 2) << "zone and wall, each entered once";
    EXPECT_EQ(beh<Recorder>("zone").triggers, 1);
    EXPECT_EQ(beh<Recorder>("zone").lastOther, mover.id());
}

// A body that turns kinematic only then pairs with the non-dynamic colliders it meets; turned back
// dynamic it leaves that to Box2D again (which pairs a dynamic body with anything).
TEST_F(EngineTest, ATriggerTurnedKinematicPairsWithTheOtherNonDynamicColliders) {
    loadJson(R"({"gravity": [0, 0], "objects": [
      {"name": "mover", "position": [-2, 0], "components": [{"type": "Body", "gravityScale": 0}, {"type": "Collider", "size": [0.5, 0.5], "trigger": true}, {"type": "Recorder"}]},
      {"name": "wall", "position": [0, 0], "components": [{"type": "Collider", "size": [0.5, 0.5]}, {"type": "Recorder"}]},
      {"name": "post", "position": [2, 0], "components": [{"type": "Collider", "size": [0.5, 0.5]}, {"type": "Recorder"}]}
    ]})");
    eng::GameObject& mover = obj("mover");
    mover.get<eng::Body>()->setType(eng::Body::Type::kinematic);
    for (int i = 0; i <= 75; ++i) {
        mover.setPosition(Vec2{-2.0f + 0.04f * static_cast<float>(i), 0});
        steps(1);
    }
    EXPECT_EQ(beh<Recorder>("wall").triggers, 1) << "the kinematic trigger went through the static wall";
    mover.get<eng::Body>()->setType(eng::Body::Type::dynamic);
    for (int i = 1; i <= 25; ++i) {
        mover.setPosition(Vec2{1.0f + 0.04f * static_cast<float>(i), 0});
        steps(1);
    }
    EXPECT_EQ(beh<Recorder>("wall").triggers, 1);
    EXPECT_EQ(beh<Recorder>("post").triggers, 1) << "Box2D's own contact, the dynamic trigger entering the post";
    EXPECT_EQ(beh<Recorder>("mover").triggers, 2);
}

TEST_F(EngineTest, FallingBodyHitsTheGroundOnce) {
    loadJson(R"({"gravity": [0, -9.81], "objects": [
      {"name": "ground", "position": [0, -1.5], "components": [{"type": "Collider", "size": [10, 0.4]}, {"type": "Recorder"}]},
      {"name": "piece", "position": [0, 0], "components": [{"type": "Body"}, {"type": "Collider", "size": [0.2, 0.2]}, {"type": "Recorder"}]}
    ]})");
    steps(150);
    EXPECT_EQ(beh<Recorder>("piece").collisions, 1);
    EXPECT_EQ(beh<Recorder>("piece").lastOther, obj("ground").id());
    EXPECT_EQ(beh<Recorder>("ground").collisions, 1);
    EXPECT_NEAR(obj("piece").position().y, -1.5f + 0.2f + 0.1f, 0.03f) << "the transform follows the body";
}

TEST_F(EngineTest, KinematicBodyTurnsDynamicAndTakesForces) {
    loadJson(R"({"gravity": [0, -10], "objects": [
      {"name": "piece", "position": [0, 0], "components": [{"type": "Body", "bodyType": "kinematic"}, {"type": "Collider", "size": [0.2, 0.2]}]},
      {"name": "spinner", "position": [5, 0], "components": [{"type": "Body", "gravityScale": 0}, {"type": "Collider", "size": [0.2, 0.2]}]}
    ]})");
    steps(10);
    EXPECT_FLOAT_EQ(obj("piece").position().y, 0.0f) << "kinematic bodies ignore gravity";
    obj("piece").get<eng::Body>()->setType(eng::Body::Type::dynamic);
    steps(10);
    EXPECT_LT(obj("piece").position().y, -0.05f);

    // A force off the centre pushes and turns.
    eng::GameObject& s = obj("spinner");
    s.get<eng::Body>()->applyForce({0, 5}, {5.1f, 0});
    steps(10);
    EXPECT_GT(s.position().y, 0.0f);
    EXPECT_NE(s.localRotation(), 0.0f);
}

namespace {
// The queries as Box2D alone answers them, every candidate of the broad phase through its own
// distance test, in the broad phase's order: what the engine's queries must give, order included.
struct EachFixture : b2QueryCallback {
    std::function<void(b2Fixture*)> fn;
    bool ReportFixture(b2Fixture* f) override {
        fn(f);
        return true;
    }
};
eng::ColliderHit hitOf(const b2Fixture* f) {
    const auto* c = reinterpret_cast<const eng::Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    return {c->objectId(), c->index()};
}
std::vector<eng::ColliderHit> box2dOverlapBox(const b2World& w, Vec2 a, Vec2 b) {
    const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    b2PolygonShape box;
    box.SetAsBox(std::max((hi.x - lo.x) * 0.5f, 1e-4f), std::max((hi.y - lo.y) * 0.5f, 1e-4f),
                 {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, 0);
    b2Transform identity;
    identity.SetIdentity();
    std::vector<eng::ColliderHit> out;
    EachFixture q;
    q.fn = [&](b2Fixture* f) {
        if (b2TestOverlap(&box, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) out.push_back(hitOf(f));
    };
    w.QueryAABB(&q, b2AABB{{lo.x, lo.y}, {hi.x, hi.y}});
    return out;
}
std::vector<eng::ColliderHit> box2dSweepUp(const b2World& w, Vec2 origin, float radius) {
    const b2Vec2 end{origin.x, origin.y + 10000.0f};
    b2EdgeShape path;
    path.SetTwoSided({origin.x, origin.y}, end);
    b2Transform identity;
    identity.SetIdentity();
    std::vector<eng::ColliderHit> out;
    EachFixture q;
    q.fn = [&](b2Fixture* f) {
        b2DistanceInput in;
        in.proxyA.Set(&path, 0);
        in.proxyB.Set(f->GetShape(), 0);
        in.transformA = identity;
        in.transformB = f->GetBody()->GetTransform();
        in.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput res;
        b2Distance(&res, &cache, &in);
        const float own = f->GetShape()->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0.0f;
        if (res.distance - own <= radius) out.push_back(hitOf(f));
    };
    w.QueryAABB(&q, b2AABB{{origin.x - radius, origin.y - radius}, {origin.x + radius, end.y + radius}});
    return out;
}
}  // namespace

TEST_F(EngineTest, QueriesAnswerAsBox2dAloneAtEveryDistanceFromAnEdge) {
    // Boxes on unrotated bodies (kinematic, static, flipped, offset, far out), a circle, a turned
    // box; the queries' edges are put at distances from every collider's bounds that run across
    // the skin Box2D puts round polygons (0.01 each), the circle's radius and the sweep's.
    loadJson(R"({"objects": [
      {"name": "unit", "position": [1.15, 0], "components": [{"type": "Body", "bodyType": "kinematic"}, {"type": "Collider", "size": [0.3, 0.5], "offset": [0, 0.25]}]},
      {"name": "lane", "position": [-1, -0.5], "components": [{"type": "Collider", "size": [2, 0.2]}]},
      {"name": "ball", "position": [0.3, 0.7], "components": [{"type": "Collider", "shape": "circle", "radius": 0.05, "trigger": true}]},
      {"name": "turned", "position": [-0.5, 0.6], "rotation": 30, "components": [{"type": "Collider", "size": [0.4, 0.4]}]},
      {"name": "flipped", "position": [0.6, -0.2], "scale": [-1, 1], "components": [{"type": "Collider", "size": [0.2, 0.3], "offset": [0.05, 0]}]},
      {"name": "far", "position": [250, 3], "components": [{"type": "Collider", "size": [0.3, 0.5]}]}
    ]})");
    steps(1);
    const eng::Physics& ph = world->physics();
    const b2World& w = world->physics().box2d();
    std::vector<b2AABB> bounds;
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, b->GetTransform(), 0);
            bounds.push_back(box);
        }
    ASSERT_EQ(bounds.size(), 6u);
    // Offsets from a bound, in world units: wide, and fine round the skins.
    std::vector<float> offsets;
    for (int i = -40; i <= 40; ++i) offsets.push_back(static_cast<float>(i) * 0.001f);
    for (float edge : {0.0f, 0.01f, 0.02f})
        for (float fine : {-2e-4f, -1e-5f, -1e-6f, 1e-6f, 1e-5f, 2e-4f}) offsets.push_back(edge + fine);
    int cases = 0, hits = 0;
    const auto check = [&](const std::vector<eng::ColliderHit>& engine, const std::vector<eng::ColliderHit>& alone,
                           const char* what, Vec2 at) {
        ++cases;
        hits += static_cast<int>(alone.size());
        EXPECT_EQ(engine, alone) << what << " at " << at.x << ", " << at.y;
    };
    constexpr float kHalf = 0.3f;  // a blast's square
    for (const b2AABB& b : bounds) {
        const Vec2 mid{(b.lowerBound.x + b.upperBound.x) * 0.5f, (b.lowerBound.y + b.upperBound.y) * 0.5f};
        for (float d : offsets) {
            // A square beside each side, level with the middle, and one off each corner.
            const Vec2 centres[] = {{b.upperBound.x + d + kHalf, mid.y}, {b.lowerBound.x - d - kHalf, mid.y},
                                    {mid.x, b.upperBound.y + d + kHalf}, {mid.x, b.lowerBound.y - d - kHalf},
                                    {b.upperBound.x + d * 0.7f + kHalf, b.upperBound.y + d * 0.7f + kHalf},
                                    {b.lowerBound.x - d * 0.7f - kHalf, b.lowerBound.y - d * 0.7f - kHalf}};
            for (const Vec2 c : centres) {
                const Vec2 lo{c.x - kHalf, c.y + kHalf}, hi{c.x + kHalf, c.y - kHalf};
                check(ph.overlapBox(lo, hi), box2dOverlapBox(w, lo, hi), "box", c);
            }
            // Sweeps of radius 0.5 beside each side, from below and from above the collider.
            for (float r : {0.5f, 0.05f}) {
                const Vec2 origins[] = {{b.upperBound.x + d + r, b.lowerBound.y - 1},
                                        {b.lowerBound.x - d - r, mid.y},
                                        {b.upperBound.x - 0.01f + d + r, mid.y},
                                        {mid.x, b.upperBound.y + d + r},
                                        {b.upperBound.x + d * 0.7f + r * 0.7f, b.upperBound.y + d * 0.7f + r * 0.7f}};
                for (const Vec2 o : origins) check(ph.sweepCircle(o, r, {0, 1}), box2dSweepUp(w, o, r), "sweep", o);
            }
        }
    }
    EXPECT_GT(hits, cases / 4) << "the placements reach the colliders";
    EXPECT_LT(hits, cases) << "and miss them too";
}

TEST_F(EngineTest, BodiesFollowTheirTransformsTurnAndFlipStepByStep) {
    // A kinematic box moved by its transform: after each step its body stands where the world
    // transform puts it, at its angle (atan2 of the transform, so a flipped box at -0 degrees is
    // at +180 and at 0 degrees at -180), its box as wide as the scale makes it.
    loadJson(R"({"objects": [
      {"name": "mover", "position": [0, 0], "components": [{"type": "Body", "bodyType": "kinematic"}, {"type": "Collider", "size": [0.4, 0.2], "offset": [0.1, 0]}]}
    ]})");
    eng::GameObject& o = obj("mover");
    const b2Body* body = nullptr;
    for (const b2Body* b = world->physics().box2d().GetBodyList(); b; b = b->GetNext())
        if (hitOf(b->GetFixtureList()).object == o.id()) body = b;
    ASSERT_NE(body, nullptr);
    struct Case {
        float x, rotation;
        Vec2 scale;
    };
    const Case cases[] = {{0, 0, {1, 1}},       {0.5f, 0, {1, 1}},     {0.5f, 30, {1, 1}},   {0.5f, 30, {1, 1}},
                          {0.5f, 0, {-1, 1}},    {0.5f, -0.0f, {-1, 1}}, {0.5f, 0, {-1, 1}},  {0.5f, 0, {2, 1}},
                          {0.5f, 0, {2, 1}},     {0.5f, 90, {2, 1}},     {0.5f, 0, {1, 1}}};
    for (const Case& c : cases) {
        o.setLocalPosition({c.x, 0, 0});
        o.setLocalRotation(c.rotation);
        o.setLocalScale(c.scale);
        steps(1);
        const eng::Transform2D t = o.worldTransform();
        const std::string at = "rotation " + std::to_string(c.rotation) + (std::signbit(c.rotation) ? " (-0)" : "") +
                               ", scale " + std::to_string(c.scale.x);
        EXPECT_EQ(body->GetPosition().x, t.tx) << at;
        EXPECT_EQ(body->GetAngle(), t.rotationDeg() * (3.14159265358979f / 180.0f)) << at;
        b2AABB box;
        body->GetFixtureList()->GetShape()->ComputeAABB(&box, b2Transform({0, 0}, b2Rot(0)), 0);
        EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, 0.4f * std::fabs(c.scale.x) + 0.02f, 1e-5f) << at;
    }
}

TEST(PhysicsClock, BoxStepsReadNoClock) {
    // A world of many islands, stepped through the library's own code: with the clock read, its
    // profile would show the time each step took.
    b2World w({0, -10});
    for (int i = 0; i < 300; ++i) {
        b2BodyDef def;
        def.type = i % 2 ? b2_dynamicBody : b2_kinematicBody;
        def.position.Set(static_cast<float>(i % 30), static_cast<float>(i / 30));
        def.linearVelocity.Set(1, 0);
        b2PolygonShape box;
        box.SetAsBox(0.4f, 0.4f);
        w.CreateBody(&def)->CreateFixture(&box, 1);
    }
    float total = 0;
    for (int i = 0; i < 50; ++i) {
        w.Step(0.02f, 8, 3);
        const b2Profile& p = w.GetProfile();
        total += p.step + p.collide + p.solve + p.solveInit + p.solveVelocity + p.solvePosition + p.broadphase;
    }
    EXPECT_EQ(total, 0.0f);
}
