// Physics: queries, contacts read after the step (trigger entry between non-dynamic bodies too),
// bodies switching type and forces.
#include <box2d/box2d.h>

#include "engine/Body.h"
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
