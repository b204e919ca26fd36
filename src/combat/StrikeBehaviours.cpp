/*
 * Adds the support strikes under each class's own className, so changing that constant changes the
 * name scenes must use.
 */
#include "combat/StrikeBehaviours.h"

#include "combat/Plane.h"
#include "combat/Tank.h"
#include "combat/Wind.h"
#include "engine/BehaviourRegistry.h"

namespace combat {

void registerStrikeBehaviours(eng::BehaviourRegistry& registry) {
    registry.add<Plane>(Plane::className);
    registry.add<Tank>(Tank::className);
    registry.add<Wind>(Wind::className);
}

}  // namespace combat
