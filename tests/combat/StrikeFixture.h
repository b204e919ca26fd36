#pragma once
// A battlefield world for the strike tests: the core wired as the app wires it, the strikes with
// their animators and sound, and probe behaviours standing in for units, the house and the gate bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HurtProbe.h"
#include "combat/StrikeBehaviours.h"
#include "core/CoreFixture.h"
#include "core/musicScript.h"
#include "engine/AnimationSystem.h"
#include "engine/AudioSource.h"
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace striketest {

// The units' and the house's stand-in.
using StrikeHurtProbe = combattest::HurtProbe;

// The gate bar's stand-in: records the unit names it is told.
class StrikeNameProbe : public eng::Behaviour {
public:
    std::vector<std::string> names;
    static void describe(eng::ClassBuilder<StrikeNameProbe>& c) { c.message("hurt", &StrikeNameProbe::hurt); }
    void hurt(const std::string& name) { names.push_back(name); }
};

class StrikeTest : public coretest::CoreTest {
protected:
    StrikeTest() : animation(std::string(GB_SOURCE_DIR) + "/assets/anim") {
        combat::registerStrikeBehaviours(reg);
        reg.add<StrikeHurtProbe>("StrikeHurtProbe");
        reg.add<StrikeNameProbe>("StrikeNameProbe");
        eng::registerSpriteComponents(types);
        eng::registerAnimationComponents(types, animation);
        eng::registerAudioComponents(types);
        world->addSystem(&animation);
        addSilentAudio(std::string(GB_SOURCE_DIR) + "/assets");
        world->loadSceneNow(std::string(GB_SOURCE_DIR) + "/tests/fixtures/scenes/Strikes.json");
        world->frame(0);  // runs the starts, no physics step
    }
    ~StrikeTest() override { world.reset(); }  // before the systems it refers to

    // Whole physics steps, one per frame.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world->frame(eng::kStepSeconds);
    }
    eng::Vec3 pos(const std::string& path) { return obj(path).position(); }
    void startMove(const std::string& path) { world->send(obj(path).id(), "startMove"); }

    // A probe unit with its feet at (x, y), tagged as a hero ("Player") or a zombie ("enemy").
    eng::ObjectId unitAt(float x, float y, const std::string& tag) {
        const eng::ObjectId id = world->clone(obj("probe").id(), eng::Vec3{x, y, 0});
        world->get(id)->setTag(tag);
        return id;
    }
    std::vector<int> hurtsOf(eng::ObjectId id) { return world->get(id)->get<StrikeHurtProbe>()->hurts; }

    // Clones of `templ` in the scene now, by handle.
    std::vector<eng::ObjectId> clonesOf(const std::string& templ) {
        std::vector<eng::ObjectId> out;
        world->forEach([&](eng::GameObject& o) {
            if (o.name() == templ + "(Clone)" && !o.isRemoving()) out.push_back(o.id());
        });
        return out;
    }

    // Sound players the hub made for the effect `name`, and whether one of them is playing.
    int played(const std::string& name) {
        int n = 0;
        for (const eng::AudioSource* p : core::musicScript::playersOf(obj("music")))
            n += p->clip() && p->clip()->name() == name;
        return n;
    }
    bool playing(const std::string& name) {
        for (const eng::AudioSource* p : core::musicScript::playersOf(obj("music")))
            if (p->clip() && p->clip()->name() == name && p->isPlaying()) return true;
        return false;
    }

    eng::AnimationSystem animation;
};

}  // namespace striketest
