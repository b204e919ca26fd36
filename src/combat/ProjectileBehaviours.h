#pragma once
// Registers the projectile and debris behaviours under the names scene files use.
namespace eng {
class BehaviourRegistry;
}

namespace combat {

// grenade, stone_W, airBomb, TankFire, HeroPieces, Zombiepieces, houseCrisp.
void registerProjectileBehaviours(eng::BehaviourRegistry& registry);

}  // namespace combat
