// A body that stands still is passed over by the steps until its object is written; every way an
// object's transform can change must still reach its body before the next step: the setters, a
// new parent and the parent's moves, an animator posing the object, an animator that writes it in
// the step (one whose other target another animator poses), a change of body type.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/AnimatorWorld.h"
#include "engine/Animator.h"
#include "engine/Body.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Controllers are written to the scratch folder by the tests.
class BodyFollowsObjectTest : public AnimatorWorld {
protected:
    void load(const std::string& json) { world->loadSceneNow(scratch.write("BodyScene.json", json)); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world->frame(eng::kStepSeconds, 1);
    }
    eng::GameObject& obj(const std::string& path) { return *world->findByPath(path); }

    // The body's place, its turn in degrees and the half width of its first box, against the
    // object's world transform: what the next step would read.
    void expectBodyOn(const std::string& path, const std::string& when) {
        const eng::GameObject& o = obj(path);
        const b2Body* body = nullptr;
        for (b2Body* b = world->physics().box2d().GetBodyList(); b && !body; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                if (reinterpret_cast<const eng::Collider*>(f->GetUserData().pointer)->objectId() == o.id()) body = b;
        ASSERT_NE(body, nullptr) << when;
        const eng::Transform2D t = o.worldTransform();
        EXPECT_FLOAT_EQ(body->GetPosition().x, t.tx) << path << ", " << when;
        EXPECT_FLOAT_EQ(body->GetPosition().y, t.ty) << path << ", " << when;
        EXPECT_NEAR(body->GetAngle(), t.rotationDeg() * kDegToRad, 1e-6) << path << ", " << when;
        const auto* box = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
        EXPECT_NEAR(box->m_vertices[1].x, 0.5f * std::fabs(t.scale().x), 1e-5) << path << ", " << when;
    }
};

TEST_F(BodyFollowsObjectTest, EveryWriteToAnObjectReachesItsBodyAtRest) {
    load(R"({"gravity": [0, 0], "objects": [
      {"name": "post", "position": [0, 0], "components": [{"type": "Collider", "size": [1, 1]}]},
      {"name": "crate", "position": [5, 0], "components": [{"type": "Body", "bodyType": "kinematic"}, {"type": "Collider", "size": [1, 1]}]},
      {"name": "twin", "position": [6, 20], "components": [{"type": "Body"}, {"type": "Collider", "size": [1, 1]}]},
      {"name": "holder", "position": [0, 0]},
      {"name": "spinner", "position": [-6, 30], "components": [{"type": "Body", "angularDamping": 0}, {"type": "Collider", "size": [1, 1]}]}
    ]})");
    eng::GameObject& post = obj("post");
    eng::GameObject& holder = obj("holder");
    struct Row {
        const char* what;
        std::function<void()> write;
    };
    const Row rows[] = {
        {"nothing written", [] {}},
        {"setPosition", [&] { post.setPosition(eng::Vec3{1, 2, 0}); }},
        {"setLocalPosition", [&] { post.setLocalPosition(eng::Vec3{-1, 0.5f, 0}); }},
        {"the same place again", [&] { post.setLocalPosition(eng::Vec3{-1, 0.5f, 0}); }},
        {"setLocalRotation", [&] { post.setLocalRotation(90); }},
        {"setLocalScale", [&] { post.setLocalScale({3, 1}); }},
        {"a new parent where the root was", [&] { world->setParent(post, holder.id()); }},
        {"the parent moved", [&] { holder.setPosition(eng::Vec3{12, -1, 0}); }},
        {"the parent turned", [&] { holder.setLocalRotation(30); }},
        {"back at the root", [&] { world->setParent(post, {}); }},
        {"moved at the root", [&] { post.setPosition(eng::Vec3{4, 4, 0}); }},
        {"the crate moved", [&] { obj("crate").setPosition(eng::Vec3{6, 1, 0}); }},
    };
    for (const Row& r : rows) {
        r.write();
        steps(1);
        expectBodyOn("post", r.what);
        expectBodyOn("crate", r.what);
        steps(3);  // and it stays there while nothing is written
        expectBodyOn("post", std::string(r.what) + ", three steps on");
    }
    EXPECT_FLOAT_EQ(obj("crate").worldTransform().tx, 6);

    // Turned dynamic, the step moves it and its object follows the body, as it goes for a body
    // dynamic from the start: set spinning alike, the two turn alike, bit for bit.
    obj("crate").get<eng::Body>()->setType(eng::Body::Type::dynamic);
    for (const char* name : {"crate", "twin"}) {
        eng::GameObject& o = obj(name);
        o.get<eng::Body>()->applyImpulse({0, 0.5f}, {o.worldTransform().tx + 0.4f, o.worldTransform().ty});
    }
    steps(50);
    EXPECT_NE(obj("crate").localRotation(), 0) << "not spinning";
    EXPECT_NE(obj("crate").worldTransform().ty, 1) << "not moving";
    expectBodyOn("crate", "dynamic");
    EXPECT_EQ(obj("crate").get<eng::Body>()->velocity().y, obj("twin").get<eng::Body>()->velocity().y);
    EXPECT_EQ(obj("crate").localRotation(), obj("twin").localRotation());

    // A free body turns as the step turns it: the sync does not set it again from its object's
    // rotation worked back out of the transform (a few bits off, every step), so with no forces
    // its angle is the step's own sum of turns. A rotation written to the object still reaches it.
    eng::GameObject& spinner = obj("spinner");
    spinner.get<eng::Body>()->applyImpulse({0, 0.5f}, {-5.6f, 30});
    steps(1);
    const b2Body* spun = nullptr;
    for (b2Body* b = world->physics().box2d().GetBodyList(); b; b = b->GetNext())
        if (b->GetAngularVelocity() != 0 && b->GetPosition().x < -5) spun = b;
    ASSERT_NE(spun, nullptr);
    const float w = spun->GetAngularVelocity();  // undamped: it stays
    const auto h = static_cast<float>(eng::kStepSeconds);  // the step's own time, as Box2D has it
    float angle = spun->GetAngle();
    steps(200);
    for (int i = 0; i < 200; ++i) angle += h * w;
    EXPECT_EQ(spun->GetAngle(), angle) << "turned by the step alone";
    spinner.setLocalRotation(45);
    steps(1);
    EXPECT_NEAR(spun->GetAngle(), 45 * kDegToRad + h * w, 1e-5);
    expectBodyOn("spinner", "a rotation written to a free body");
}

// "slide" moves the object itself; "arm" poses its child; "both" moves the object and its child
// (an animator with a target that another one poses writes all its targets in the step).
TEST_F(BodyFollowsObjectTest, AnObjectPosedOrWrittenByAnAnimatorTakesItsBodyAlong) {
    const std::string move = R"("position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [2, 0]}])";
    scratch.write("slide.json", R"({"start": "go", "states": {"go": {"clip": {"length": 1,
        "transforms": [{)" + move + "}]}}}}");
    scratch.write("arm.json", R"({"start": "go", "states": {"go": {"clip": {"length": 1,
        "transforms": [{"path": "arm", )" + move + "}]}}}}");
    scratch.write("both.json", R"({"start": "go", "states": {"go": {"clip": {"length": 1,
        "transforms": [{)" + move + R"(}, {"path": "arm", )" + move + "}]}}}}");
    load(R"({"gravity": [0, 0], "objects": [
      {"name": "posed", "position": [0, 0], "components": [{"type": "Collider", "size": [1, 1]},
        {"type": "Animator", "controller": "slide.json"}]},
      {"name": "written", "position": [0, 5], "components": [{"type": "Collider", "size": [1, 1]},
        {"type": "Animator", "controller": "arm.json"}, {"type": "Animator", "controller": "both.json"}],
       "children": [{"name": "arm"}]}
    ]})");
    for (int i = 1; i <= 3; ++i) {
        steps(10);
        expectBodyOn("posed", "posed, step " + std::to_string(10 * i));
        expectBodyOn("written", "written in the step, step " + std::to_string(10 * i));
    }
    EXPECT_NEAR(obj("posed").worldTransform().tx, 1.2f, 1e-4);
    EXPECT_NEAR(obj("written").worldTransform().tx, 1.2f, 1e-4);

    // Switched off, the animator lets the object go (its body then stands still with it); back on,
    // it poses the object again from the start of its clip.
    world->setActive(obj("posed"), false);
    steps(3);
    world->setActive(obj("posed"), true);
    steps(10);
    expectBodyOn("posed", "posed again");
    EXPECT_NEAR(obj("posed").worldTransform().tx, 0.4f, 1e-4);
}

}  // namespace
