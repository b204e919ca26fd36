#pragma once
// A small world with sprites, bodies and animators and nothing of the game, for the engine's
// animation tests: controllers are read from `controllerDir` (the test's own scratch folder when
// empty, for controllers the test writes), scenes from the scratch folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/AnimationSystem.h"
#include "engine/BehaviourRegistry.h"
#include "engine/ComponentTypes.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "support/ScratchDir.h"

class AnimatorWorld : public ::testing::Test {
protected:
    explicit AnimatorWorld(const std::string& controllerDir = "")
        : animation{controllerDir.empty() ? scratch.path().string() : controllerDir} {
        eng::registerPhysicsComponents(types);
        eng::registerSpriteComponents(types);
        eng::registerAnimationComponents(types, animation);
        log.setEcho(false);
        log.setCapture(true);
        world = std::make_unique<eng::World>(reg, types, log, rnd, eng::WorldConfig{{scratch.path().string()}});
        world->addSystem(&animation);
    }

    gbtest::ScratchDir scratch{"animator"};  // first, so that it goes after the world
    eng::BehaviourRegistry reg;
    eng::ComponentTypes types;
    eng::Log log;
    eng::Random rnd{1};
    eng::AnimationSystem animation;
    std::unique_ptr<eng::World> world;
};
