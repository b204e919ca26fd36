#include "combat/UnitBehaviours.h"

#include <memory>
#include <type_traits>

#include "combat/BladeMan.h"
#include "combat/Bombman.h"
#include "combat/EnemyBase.h"
#include "combat/Exploder.h"
#include "combat/Faster.h"
#include "combat/Gaint.h"
#include "combat/Gate.h"
#include "combat/Ghoster.h"
#include "combat/Gunman.h"
#include "combat/HeroBase.h"
#include "combat/HeroPistolMan.h"
#include "combat/JumpZombie.h"
#include "combat/Sawman.h"
#include "combat/Thrower.h"
#include "combat/attackDetecetor.h"
#include "combat/zombieLv1.h"

namespace combat {

namespace {

// A unit class made with the table, as the kind of its own class name. `rowRequired`: the game
// needs the kind's row (every class the scenes name as a kind), so a table without it stops here.
template <class U>
void addUnit(eng::BehaviourRegistry& registry, const std::shared_ptr<const UnitTable>& units, bool rowRequired = true) {
    if (rowRequired) {
        if constexpr (std::is_base_of_v<HeroBase, U>)
            units->hero(U::className);
        else
            units->zombie(U::className);
    }
    registry.add<U>(U::className, [units] { return std::make_unique<U>(units, U::className); });
}

}  // namespace

void registerUnitBehaviours(eng::BehaviourRegistry& registry, std::shared_ptr<const UnitTable> units) {
    addUnit<HeroBase>(registry, units, false);
    addUnit<BladeMan>(registry, units);
    addUnit<HeroPistolMan>(registry, units);
    addUnit<Bombman>(registry, units);
    addUnit<Gunman>(registry, units);
    addUnit<Sawman>(registry, units);
    registry.add<attackDetecetor>(attackDetecetor::className);
    addUnit<EnemyBase>(registry, units, false);
    addUnit<zombieLv1>(registry, units);
    addUnit<Faster>(registry, units);
    addUnit<Gate>(registry, units);
    addUnit<Exploder>(registry, units);
    addUnit<Gaint>(registry, units);
    addUnit<Ghoster>(registry, units);
    addUnit<JumpZombie>(registry, units);
    addUnit<Thrower>(registry, units);
}

}  // namespace combat
