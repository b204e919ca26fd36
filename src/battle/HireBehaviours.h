#pragma once
// The battle's controls: the hire and strike icons (IconHero) and the top bar (PanelTopBar).
#include <memory>

#include "combat/UnitTable.h"
#include "engine/BehaviourRegistry.h"

namespace battle {

// `units`: the unit table of the run, whose hero kinds they hire and count.
void registerHireBehaviours(eng::BehaviourRegistry& registry, std::shared_ptr<const combat::UnitTable> units);

}  // namespace battle
