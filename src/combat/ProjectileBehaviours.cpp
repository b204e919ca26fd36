/*
 * Ties each projectile and debris class to its scene name. The names are written out as strings
 * here, so they do not follow when a class is renamed, and scene files depend on their exact
 * spelling.
 */
#include "combat/ProjectileBehaviours.h"

#include "combat/HeroPieces.h"
#include "combat/TankFire.h"
#include "combat/Zombiepieces.h"
#include "combat/airBomb.h"
#include "combat/grenade.h"
#include "combat/houseCrisp.h"
#include "combat/stone_W.h"
#include "engine/BehaviourRegistry.h"

namespace combat {

void registerProjectileBehaviours(eng::BehaviourRegistry& registry) {
    registry.add<grenade>("grenade");
    registry.add<stone_W>("stone_W");
    registry.add<airBomb>("airBomb");
    registry.add<TankFire>("TankFire");
    registry.add<HeroPieces>("HeroPieces");
    registry.add<Zombiepieces>("Zombiepieces");
    registry.add<houseCrisp>("houseCrisp");
}

}  // namespace combat
