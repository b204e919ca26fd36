#pragma once
// The battle's controls: the hire and strike icons (IconHero) and the top bar (PanelTopBar).
#include "engine/BehaviourRegistry.h"

namespace battle {

void registerHireBehaviours(eng::BehaviourRegistry& registry);

}  // namespace battle
