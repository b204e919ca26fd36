#pragma once
// Registers the hero and zombie unit behaviours and the blow relay under their scene-file names,
// each made with the unit table of the run. Throws UnitTableError when the table lacks the row of
// a kind registered here.
#include <memory>

#include "combat/UnitTable.h"
#include "engine/BehaviourRegistry.h"

namespace combat {

void registerUnitBehaviours(eng::BehaviourRegistry& registry, std::shared_ptr<const UnitTable> units);

}  // namespace combat
