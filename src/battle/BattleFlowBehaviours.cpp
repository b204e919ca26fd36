#include "battle/BattleFlowBehaviours.h"

#include "battle/LevelGenerator.h"
#include "battle/TestGenerator.h"
#include "combat/Basement.h"
#include "combat/EnemyHpBar.h"

namespace battle {

void registerBattleFlowBehaviours(eng::BehaviourRegistry& registry) {
    registry.add<TestGenerator>(TestGenerator::className);
    registry.add<LevelGenerator>(LevelGenerator::className);
    registry.add<combat::Basement>(combat::Basement::className);
    registry.add<combat::EnemyHpBar>(combat::EnemyHpBar::className);
}

}  // namespace battle
