#include "combat/UnitBehaviours.h"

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

void registerUnitBehaviours(eng::BehaviourRegistry& registry) {
    registry.add<HeroBase>(HeroBase::className);
    registry.add<BladeMan>(BladeMan::className);
    registry.add<HeroPistolMan>(HeroPistolMan::className);
    registry.add<Bombman>(Bombman::className);
    registry.add<Gunman>(Gunman::className);
    registry.add<Sawman>(Sawman::className);
    registry.add<attackDetecetor>(attackDetecetor::className);
    registry.add<EnemyBase>(EnemyBase::className);
    registry.add<zombieLv1>(zombieLv1::className);
    registry.add<Faster>(Faster::className);
    registry.add<Gate>(Gate::className);
    registry.add<Exploder>(Exploder::className);
    registry.add<Gaint>(Gaint::className);
    registry.add<Ghoster>(Ghoster::className);
    registry.add<JumpZombie>(JumpZombie::className);
    registry.add<Thrower>(Thrower::className);
}

}  // namespace combat
