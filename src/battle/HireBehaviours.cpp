#include "battle/HireBehaviours.h"

#include "battle/IconHero.h"
#include "battle/PanelTopBar.h"

namespace battle {

void registerHireBehaviours(eng::BehaviourRegistry& registry) {
    registry.add<IconHero>(IconHero::className);
    registry.add<PanelTopBar>(PanelTopBar::className);
}

}  // namespace battle
