/*
 * Extends the base attack with a thrown clone: the base runs first, then the stone is launched
 * with a lift taken from enemyDis, so 2 units away gives 200 upward.
 */
#include "combat/Thrower.h"

#include "combat/UnitCommon.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace combat {

void Thrower::initOther() {
    EnemyBase::initOther();
    const eng::GameObject* s = find("stone");
    stone = s ? s->id() : eng::ObjectId{};
}

void Thrower::attack() {
    EnemyBase::attack();
    eng::World& w = world();
    const eng::ObjectId thrown = UnitCommon::cloneAt(w, stone, gameObject().position() + eng::Vec3{0, kThrowHeight, 0});
    UnitCommon::launch(w, thrown, {kThrowPush, UnitCommon::throwLift(enemyDis)});
}

}  // namespace combat
