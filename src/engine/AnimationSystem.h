#pragma once
// Advances every animator of the active scene once per physics step, by one step of game time
// (0.02 s) times the animator's speed, in scene order. Animations and their events therefore follow
// the time scale, stand still at time scale 0, and come out the same at any frame rate.
// It also owns the controllers read from the data files, shared by all animators.
#include <string>
#include <vector>

#include "engine/AnimationControllerCache.h"
#include "engine/ComponentTypes.h"
#include "engine/ObjectId.h"
#include "engine/World.h"

namespace eng {

class Animator;

class AnimationSystem : public WorldSystem {
public:
    // `controllerDir` is where scene files' "controller" names are looked up (assets/anim).
    explicit AnimationSystem(std::string controllerDir) : controllers_(std::move(controllerDir)) {}

    AnimationControllerCache& controllers() { return controllers_; }

    FramePhaseSet phases() const override { return {FramePhase::animation}; }
    void step(World& world) override;

private:
    AnimationControllerCache controllers_;
    std::vector<GameObject*> order_;  // the walk's (World::KindWalk)
    std::vector<Animator*> animators_;  // one object's, within one step only
};

// Scene-file component "Animator", reading its controllers through `system`. The system must
// outlive every world that uses these types, and be added to them (world.addSystem) to animate.
void registerAnimationComponents(ComponentTypes& types, AnimationSystem& system);

}  // namespace eng
