/*
 * Relaunches its object from the x it had at its first physics step.
 */
#include "BenchFlyer.h"

#include "CrowdedField.h"
#include "engine/Body.h"
#include "engine/GameObject.h"

namespace bench {

void BenchFlyer::fixedUpdate() {
    if (!placed_) {
        placed_ = true;
        startX_ = gameObject().position().x;
        // With life 60 and phase 10 the first launch comes in the tenth step.
        age_ = life - phase;
    }
    if (++age_ < life) return;
    age_ = 0;
    gameObject().setPosition(eng::Vec2{startX_, CrowdedField::kLaunchY});
    gameObject().setLocalRotation(0);
    if (auto* body = gameObject().get<eng::Body>()) body->setVelocity(velocity);
}

}  // namespace bench
