#pragma once
// Registers the hero and zombie unit behaviours and the blow relay under their scene-file names.
#include "engine/BehaviourRegistry.h"

namespace combat {

void registerUnitBehaviours(eng::BehaviourRegistry& registry);

}  // namespace combat
