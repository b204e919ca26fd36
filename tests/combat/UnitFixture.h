#pragma once
// The unit tests' field (tests/fixtures/scenes/Units.json) in a world wired like the app's core,
// with the fixture controller's striking frame at 0.2 s, stand-ins that record what reaches the top
// bar, the gate's bar and the debris, and a static target that records the hits it takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/CoreFixture.h"
#include "RealUnitTable.h"
#include "combat/UnitBehaviours.h"
#include "engine/AnimationSystem.h"
#include "engine/Animator.h"
#include "engine/Sprite.h"

namespace unittest {

// Stands in for "PanelTopBar", "enemyhppbr" and the debris templates.
class Recorder : public eng::Behaviour {
public:
    std::vector<std::string> events;  // "refreshView", "explode", "hurt new_blademan"

    static void describe(eng::ClassBuilder<Recorder>& c) {
        c.message("refreshView", &Recorder::refreshView);
        c.message("explode", &Recorder::explode);
        c.message("hurt", &Recorder::hurt);
    }
    void refreshView() { events.push_back("refreshView"); }
    void explode() { events.push_back("explode"); }
    void hurt(const std::string& who) { events.push_back("hurt " + who); }
};

// A unit that stands still and only takes hits ("dummy").
class Target : public eng::Behaviour {
public:
    std::vector<int> hits;

    static void describe(eng::ClassBuilder<Target>& c) { c.message("hurt", &Target::hurt); }
    void hurt(int cHp) { hits.push_back(cHp); }
};

class UnitTest : public coretest::CoreTest {
protected:
    UnitTest() : animation(std::string(GB_SOURCE_DIR) + "/tests/fixtures/anim") {
        combat::registerUnitBehaviours(reg, realUnitTable());
        reg.add<Recorder>("Recorder");
        reg.add<Target>("Target");
        eng::registerSpriteComponents(types);
        eng::registerAnimationComponents(types, animation);
        world->addSystem(&animation);
        world->loadSceneNow(std::string(GB_SOURCE_DIR) + "/tests/fixtures/scenes/Units.json");
        // The hub loads the stored progress when it starts: start it before a test sets levels.
        core::GameManager::getInstance(*world);
    }
    // The world goes before the animation system it steps.
    ~UnitTest() override { world.reset(); }

    // A clone of the template, renamed and tagged when asked.
    eng::ObjectId spawn(const std::string& templ, eng::Vec3 at, const std::string& name = "",
                        const std::string& tag = "") {
        const eng::ObjectId id = world->clone(world->findByPath(templ)->id(), at);
        eng::GameObject* o = world->get(id);
        if (!name.empty()) o->setName(name);
        if (!tag.empty()) o->setTag(tag);
        return id;
    }
    // A static target on the lane's height or wherever asked.
    eng::ObjectId dummy(float x, const std::string& tag, float y = kLane) { return spawn("dummy", {x, y, 0}, "", tag); }

    // Exactly n physics steps, one frame each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world->frame(eng::kStepSeconds, 1);
    }

    template <class T>
    T& unit(eng::ObjectId id) {
        return *world->get(id)->get<T>();
    }
    Target& target(eng::ObjectId id) { return unit<Target>(id); }
    std::vector<std::string>& recorded(const std::string& name) {
        return world->findByPath(name)->get<Recorder>()->events;
    }
    // Gone, or leaving at the end of this frame.
    bool gone(eng::ObjectId id) const {
        const eng::GameObject* o = world->get(id);
        return !o || o->isRemoving();
    }
    eng::Animator& animatorOf(eng::ObjectId id, const std::string& child = "") {
        eng::GameObject* o = world->get(id);
        if (!child.empty()) o = o->child(child);
        return *o->get<eng::Animator>();
    }
    core::GameData& gd() { return core::GameData::getInstance(*world); }

    static constexpr float kLane = -1.3f;
    eng::AnimationSystem animation;
};

}  // namespace unittest
