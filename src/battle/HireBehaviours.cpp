/*
 * Registers IconHero through a factory that shares ownership of the unit table, and PanelTopBar by
 * name alone, without it.
 */
#include "battle/HireBehaviours.h"

#include "battle/IconHero.h"
#include "battle/PanelTopBar.h"

namespace battle {

void registerHireBehaviours(eng::BehaviourRegistry& registry, std::shared_ptr<const combat::UnitTable> units) {
    registry.add<IconHero>(IconHero::className, [units] { return std::make_unique<IconHero>(units); });
    registry.add<PanelTopBar>(PanelTopBar::className);
}

}  // namespace battle
