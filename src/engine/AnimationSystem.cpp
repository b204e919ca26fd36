#include "engine/AnimationSystem.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace eng {

void AnimationSystem::step(World& world) {
    // Collected first: events run game code, which may add, remove or deactivate objects.
    world.objectsWith(ComponentKind::animator, order_);
    for (ObjectId id : order_) {
        GameObject* o = world.get(id);
        if (!o || !o->activeInHierarchy()) continue;
        // The object's animators as they stand now (an event may add one): taken into a buffer
        // kept from step to step rather than a fresh vector per object.
        animators_.clear();
        for (const auto& c : o->components())
            if (Animator* a = GameObject::as<Animator>(c.get())) animators_.push_back(a);
        for (Animator* a : animators_) a->advance(kStepSeconds);
    }
}

void registerAnimationComponents(ComponentTypes& types, AnimationSystem& system) {
    AnimationControllerCache* cache = &system.controllers();
    types.add("Animator", [cache] { return std::make_unique<Animator>(cache); });
}

}  // namespace eng
