#pragma once
// The behaviours of the core state and services, by the names scene files use for them.
#include "engine/BehaviourRegistry.h"

namespace core {

void registerCoreBehaviours(eng::BehaviourRegistry& registry);

}  // namespace core
