#include "engine/AnimationSystem.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace eng {

void AnimationSystem::step(World& world) {
    // Collected first: events run game code, which may add, remove or deactivate objects.
    const World::KindWalk walk(world, ComponentKind::animator, order_);
    PoseSlots& poses = world.poses();
    for (GameObject* o : order_) {
        if (!o->activeInHierarchy()) continue;
        // Most objects hold one animator: it is advanced straight away.
        if (auto* only = static_cast<Animator*>(o->onlyOfKind(ComponentKind::animator))) {
            only->advance(kStepSeconds, *o, poses);
            continue;
        }
        // The object's animators as they stand now (an event may add one): taken into a buffer
        // kept from step to step rather than a fresh vector per object.
        animators_.clear();
        const auto& kinds = o->componentKinds();
        for (std::size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] & kindBit(ComponentKind::animator)) animators_.push_back(static_cast<Animator*>(o->components()[i].get()));
        for (Animator* a : animators_) a->advance(kStepSeconds, *o, poses);
    }
}

void registerAnimationComponents(ComponentTypes& types, AnimationSystem& system) {
    AnimationControllerCache* cache = &system.controllers();
    types.add("Animator", [cache] { return std::make_unique<Animator>(cache); });
}

}  // namespace eng
