// Object lifecycle: awake/onEnable at once, start deferred, removal deferred, clones from the scene
// description, activation and handles.
#include <chrono>
#include <thread>

#include "engine/Body.h"
#include "engine/Collider.h"
#include "engine/EngineFixture.h"
#include "engine/SceneDocument.h"
#include "engine/Sprite.h"

using namespace fixture;
using eng::ObjectId;

namespace {
std::vector<std::string> eventsOf(const std::string& object) {
    std::vector<std::string> out;
    for (const auto& e : events())
        if (e.rfind(object + ":", 0) == 0) out.push_back(e.substr(object.size() + 1));
    return out;
}

// Asks for a scene at once from inside the step's walk of fixed updates, and removes itself.
class SceneNow : public eng::Behaviour {
public:
    static void describe(eng::ClassBuilder<SceneNow>&) {}
    void fixedUpdate() override {
        try {
            world().loadSceneNow("Lifecycle");
            events().push_back("asker:loaded");
        } catch (const eng::SceneError& e) {
            events().push_back(std::string("asker:refused ") + e.what());
        }
        world().remove(gameObject().id());
    }
};
}  // namespace

TEST_F(EngineTest, LoadRunsAwakeAndOnEnableAtOnceAndStartBeforeTheFirstStep) {
    world->loadSceneNow("Lifecycle");
    EXPECT_EQ(eventsOf("parent"), (std::vector<std::string>{"awake", "onEnable"}));
    EXPECT_TRUE(eventsOf("sleeper").empty()) << "an inactive object is not awoken";
    frame();
    EXPECT_EQ(eventsOf("parent"), (std::vector<std::string>{"awake", "onEnable", "start tag=Untagged"}));
    // References by path are resolved when the scene is built.
    EXPECT_EQ(beh<Recorder>("parent").target, obj("parent/child").id());
}

TEST_F(EngineTest, CloneIsRenamedTaggedAndMessagedBeforeItsStartRuns) {
    world->loadSceneNow("Lifecycle");
    frame();
    // The template changed at run time: the clone still gets the scene file's value.
    beh<Recorder>("template").label = "changed";
    events().clear();

    const ObjectId id = world->clone(obj("template").id(), eng::Vec3{2, 3, 0});
    eng::GameObject* c = world->get(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "template(Clone)");
    EXPECT_EQ(c->position(), (eng::Vec3{2, 3, 0}));
    c->setName("new_thing");
    c->setTag("Player");
    world->send(id, "ping");
    // awake and onEnable ran inside clone(), under the clone's first name; start waits.
    EXPECT_EQ(eventsOf("template(Clone)"), (std::vector<std::string>{"awake", "onEnable"}));
    EXPECT_EQ(eventsOf("new_thing"), (std::vector<std::string>{"ping"}));
    frame();
    EXPECT_EQ(eventsOf("new_thing"), (std::vector<std::string>{"ping", "start tag=Player"}));

    auto& r = *c->get<Recorder>();
    EXPECT_EQ(r.label, "from file");
    // A reference into the template's own tree points into the clone.
    ASSERT_NE(c->child("arm"), nullptr);
    EXPECT_EQ(r.target, c->child("arm")->id());
    EXPECT_EQ(world->get(c->parent()), nullptr) << "clones are parented at the root";
}

// The second copy on takes the engine components as its first copy loaded them: changes made to
// the template or to an earlier copy at run time never reach a later one, and each copy's
// components are its own, on its own object, with bodies of their own.
TEST_F(EngineTest, EveryCloneGetsTheSceneFilesEngineComponents) {
    loadJson(R"({"gravity": [0, 0], "objects": [{"name": "crate", "position": [0, 0], "components": [
      {"type": "Sprite", "image": "crate.svg", "sortingOrder": 3},
      {"type": "Body", "bodyType": "kinematic", "gravityScale": 0.5},
      {"type": "Collider", "size": [1, 2], "trigger": true}]}]})");
    auto change = [](eng::GameObject& o) {
        o.get<eng::Sprite>()->image = "changed.svg";
        o.get<eng::Collider>()->size = {5, 5};
        o.get<eng::Body>()->setGravityScale(3);
    };
    change(obj("crate"));
    std::vector<ObjectId> copies;
    for (int i = 0; i < 3; ++i) {
        copies.push_back(world->clone(obj("crate").id(), eng::Vec3{2.0f * static_cast<float>(i + 1), 0, 0}));
        eng::GameObject& c = *world->get(copies.back());
        SCOPED_TRACE("copy " + std::to_string(i + 1));
        EXPECT_EQ(c.get<eng::Sprite>()->image, "crate.svg");
        EXPECT_EQ(c.get<eng::Sprite>()->sortingOrder, 3);
        EXPECT_EQ(c.get<eng::Collider>()->size, (eng::Vec2{1, 2}));
        EXPECT_TRUE(c.get<eng::Collider>()->trigger);
        EXPECT_EQ(c.get<eng::Body>()->type(), eng::Body::Type::kinematic);
        EXPECT_FLOAT_EQ(c.get<eng::Body>()->gravityScale(), 0.5f);
        for (const auto& comp : c.components()) {
            EXPECT_EQ(&comp->gameObject(), &c);
            EXPECT_EQ(comp->objectId(), c.id());
        }
        const auto bounds = world->physics().broadBounds(c.id());
        ASSERT_TRUE(bounds.has_value());
        EXPECT_NEAR((bounds->first.y + bounds->second.y) / 2, 0, 1e-5);
        EXPECT_GT(bounds->second.y - bounds->first.y, 2.0f) << "the box is the file's, 2 high (fattened)";
        EXPECT_LT(bounds->second.y - bounds->first.y, 3.0f);
        change(c);
    }
    EXPECT_NE(world->get(copies[0])->get<eng::Sprite>(), world->get(copies[1])->get<eng::Sprite>());
}

TEST_F(EngineTest, RemovedObjectIsFoundInTheSameFrameAndGoneInTheNext) {
    world->loadSceneNow("Lifecycle");
    frame();
    const ObjectId parent = obj("parent").id();
    const ObjectId child = obj("parent/child").id();
    world->remove(parent);
    EXPECT_NE(world->get(parent), nullptr);
    EXPECT_NE(world->find("parent"), nullptr) << "still there until the end of the frame";
    EXPECT_TRUE(eventsOf("parent").back() != "onDestroy");
    frame();
    EXPECT_EQ(world->get(parent), nullptr);
    EXPECT_EQ(world->get(child), nullptr) << "children go with their parent";
    EXPECT_EQ(world->find("parent"), nullptr);
    EXPECT_EQ(eventsOf("parent").back(), "onDestroy");
    // The slot is reused, yet the old handle stays none.
    world->createObject("newcomer");
    EXPECT_EQ(world->get(parent), nullptr);
    EXPECT_EQ(world->get(child), nullptr);
}

TEST_F(EngineTest, TimedRemovalCountsGameTime) {
    world->loadSceneNow("Lifecycle");
    frame();
    const ObjectId id = obj("waiter").id();
    world->remove(id, 0.5);  // 25 steps
    steps(24);
    EXPECT_TRUE(world->exists(id));
    world->setTimeScale(0);
    frame(100);
    EXPECT_TRUE(world->exists(id)) << "at time scale 0 no game time passes";
    world->setTimeScale(1);
    steps(1);
    EXPECT_FALSE(world->exists(id)) << "removed at the end of the frame of step 25";
}

TEST_F(EngineTest, InactiveObjectsAreHiddenFromSearchesButNotFromTheirParent) {
    world->loadSceneNow("Lifecycle");
    frame();
    EXPECT_EQ(world->find("sleeper"), nullptr);
    ASSERT_NE(obj("parent").child("sleeper"), nullptr);

    eng::GameObject& child = obj("parent/child");
    child.setTag("Player");
    EXPECT_EQ(world->findWithTag("Player").size(), 1u);
    obj("parent").setActive(false);
    EXPECT_EQ(eventsOf("child").back(), "onDisable");
    EXPECT_TRUE(world->findWithTag("Player").empty());
    EXPECT_EQ(world->find("child"), nullptr);
    EXPECT_FALSE(world->send(child.id(), "ping", {}, false)) << "inactive objects get no messages";

    // First activation of a never-active object: awake then onEnable, start before the next step.
    eng::GameObject& sleeper = *obj("parent").child("sleeper");
    obj("parent").setActive(true);
    sleeper.setActive(true);
    EXPECT_EQ(eventsOf("sleeper"), (std::vector<std::string>{"awake", "onEnable"}));
    steps(1);
    EXPECT_EQ(eventsOf("sleeper").back(), "start tag=Untagged");
}

TEST_F(EngineTest, DisabledBehaviourStartsWhenEnabledAndStillGetsMessages) {
    loadJson(R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "enabled": false}]}]})");
    frame();
    EXPECT_EQ(eventsOf("a"), (std::vector<std::string>{"awake"}));
    world->send(obj("a").id(), "ping");
    EXPECT_EQ(beh<Recorder>("a").pings, 1);
    beh<Recorder>("a").setEnabled(true);
    EXPECT_EQ(eventsOf("a").back(), "onEnable");
    frame();
    EXPECT_EQ(eventsOf("a").back(), "start tag=Untagged");
}

TEST_F(EngineTest, SurvivingObjectsMoveToTheNextScene) {
    world->loadSceneNow("Lifecycle");
    frame();
    const ObjectId kept = obj("waiter").id();
    const ObjectId dropped = obj("parent").id();
    world->keepAcrossScenes(kept);
    world->loadScene("Lifecycle");  // at the end of this frame
    EXPECT_TRUE(world->exists(dropped));
    frame();
    EXPECT_TRUE(world->exists(kept));
    EXPECT_FALSE(world->exists(dropped));
    EXPECT_NE(world->find("parent"), nullptr) << "the new scene's own objects";
    EXPECT_EQ(world->findWithTag("Untagged").size() > 0, true);
}

// The step's walks hold the objects themselves, so nothing may free them while one is under way: a
// scene asked for at once from a hook is refused with its reason, and the running one stays whole.
TEST_F(EngineTest, AHookCannotReplaceTheSceneInsideTheStepsWalk) {
    reg.add<SceneNow>("SceneNow");
    loadJson(R"({"objects": [{"name": "a", "components": [{"type": "Recorder"}]},
                             {"name": "asker", "components": [{"type": "SceneNow"}]},
                             {"name": "b", "components": [{"type": "Recorder"}]}]})");
    const ObjectId a = obj("a").id(), b = obj("b").id();
    steps(1);
    const std::vector<std::string> asked = eventsOf("asker");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("refused"), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("inside a walk of the step"), std::string::npos) << asked[0];
    EXPECT_TRUE(world->exists(a));
    EXPECT_TRUE(world->exists(b));
    EXPECT_EQ(world->find("waiter"), nullptr) << "nothing of the scene asked for";
    frame();
    EXPECT_EQ(world->find("asker"), nullptr) << "its removal still went at the end of the frame";
    world->loadSceneNow("Lifecycle");  // between frames, as tools do
    EXPECT_NE(world->find("waiter"), nullptr);
}

TEST_F(EngineTest, BackgroundLoadKeepsTheOldSceneRunningUntilRead) {
    world->loadSceneNow("Lifecycle");
    frame();
    const ObjectId old = obj("parent").id();
    world->loadSceneInBackground("Lifecycle");
    // Reading happens on another thread; the old scene runs until it is done.
    frame();
    for (int i = 0; i < 5000 && world->exists(old); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame();
    }
    EXPECT_FALSE(world->exists(old));
    EXPECT_NE(world->find("parent"), nullptr);
}
