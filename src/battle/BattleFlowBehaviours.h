#pragma once
// The behaviours of the battle flow and the two bases, by the names scene files use for them.
#include <memory>

#include "combat/UnitTable.h"
#include "engine/BehaviourRegistry.h"

namespace battle {

// `units`: the unit table of the run, whose hero kinds they hire and count.
void registerBattleFlowBehaviours(eng::BehaviourRegistry& registry, std::shared_ptr<const combat::UnitTable> units);

}  // namespace battle
