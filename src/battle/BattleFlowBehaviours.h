#pragma once
// The behaviours of the battle flow and the two bases, by the names scene files use for them.
#include "engine/BehaviourRegistry.h"

namespace battle {

void registerBattleFlowBehaviours(eng::BehaviourRegistry& registry);

}  // namespace battle
