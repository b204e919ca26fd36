/*
 * Fills the registry with makers for four behaviours, two of which are built around the caller's
 * unit table.
 */
#include "battle/BattleFlowBehaviours.h"

#include "battle/LevelGenerator.h"
#include "battle/TestGenerator.h"
#include "combat/Basement.h"
#include "combat/EnemyHpBar.h"

namespace battle {

void registerBattleFlowBehaviours(eng::BehaviourRegistry& registry, std::shared_ptr<const combat::UnitTable> units) {
    // The lambda keeps its own shared pointer, so the table outlives this call and stays valid for
    // objects built later.
    registry.add<TestGenerator>(TestGenerator::className, [units] { return std::make_unique<TestGenerator>(units); });
    registry.add<LevelGenerator>(LevelGenerator::className);
    registry.add<combat::Basement>(combat::Basement::className);
    registry.add<combat::EnemyHpBar>(combat::EnemyHpBar::className,
                                     [units] { return std::make_unique<combat::EnemyHpBar>(units); });
}

}  // namespace battle
