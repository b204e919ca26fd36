/*
 * Adds a thrown grenade to the hero's blow: initOther stores the template's id, and attack clones
 * and launches it.
 */
#include "combat/Bombman.h"

#include "combat/UnitCommon.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace combat {

void Bombman::initOther() {
    HeroBase::initOther();
    const eng::GameObject* b = find("bomb");
    bomb = b ? b->id() : eng::ObjectId{};
}

void Bombman::attack() {
    HeroBase::attack();
    // No target, no throw: the lift below is worked out from the enemy's distance.
    if (!holdsTarget()) return;
    eng::World& w = world();
    const eng::ObjectId thrown = UnitCommon::cloneAt(w, bomb, gameObject().position() + eng::Vec3{0, kThrowHeight, 0});
    UnitCommon::launch(w, thrown, {kThrowPush, UnitCommon::throwLift(enemyDis)});
}

}  // namespace combat
