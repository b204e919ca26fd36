#pragma once
// A battlefield world for projectile and debris tests: the core wired as the app wires it (sound
// effects played through the hub on a silent back end), the projectile and debris behaviours, and a
// probe behaviour standing in for units and the house.
#include <gtest/gtest.h>

#include <string>

#include "HurtProbe.h"
#include "combat/ProjectileBehaviours.h"
#include "core/CoreFixture.h"
#include "core/GameManager.h"
#include "engine/Body.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace projtest {

using combattest::HurtProbe;

class FieldTest : public coretest::CoreTest {
protected:
    FieldTest() {
        combat::registerProjectileBehaviours(reg);
        reg.add<HurtProbe>("HurtProbe");
        eng::registerSpriteComponents(types);
        world->setTimeScale(1.0);
        addSilentAudio(beepClips({"explosion", "za"}));  // the burst sounds
    }
    ~FieldTest() override { world.reset(); }  // before the audio system it refers to

    void loadFixture(const std::string& file) {
        world->loadSceneNow(std::string(GB_SOURCE_DIR) + "/tests/fixtures/scenes/" + file);
        world->frame(1.0 / 60.0);
    }
    // Whole physics steps, one per frame.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world->frame(eng::kStepSeconds);
    }

    // A clone of `templ` at (x, y), renamed and tagged (a unit stand-in when templ is a probe).
    eng::ObjectId spawn(const std::string& templ, float x, float y, const std::string& tag = "Untagged",
                        const std::string& name = "") {
        const eng::ObjectId id = world->clone(obj(templ).id(), eng::Vec3{x, y, 0});
        eng::GameObject* o = world->get(id);
        o->setTag(tag);
        if (!name.empty()) o->setName(name);
        return id;
    }
    // What a thrower does: clone the projectile, make its body dynamic, push it.
    eng::ObjectId launch(const std::string& templ, float x, float y, eng::Vec2 force = {}, eng::Vec2 at = {}) {
        const eng::ObjectId id = spawn(templ, x, y);
        eng::Body* body = world->get(id)->get<eng::Body>();
        body->setType(eng::Body::Type::dynamic);
        body->applyForce(force, at);
        return id;
    }
    HurtProbe& probe(eng::ObjectId id) { return *world->get(id)->get<HurtProbe>(); }
    // The effect was played since the hub started (the fixture scene holds "music").
    bool played(const std::string& sfx) { return core::GameManager::getInstance(*world).isPlayingSfx(sfx); }
};

}  // namespace projtest
