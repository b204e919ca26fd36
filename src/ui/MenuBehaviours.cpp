#include "ui/MenuBehaviours.h"

#include "engine/BehaviourRegistry.h"
#include "ui/PanelFade.h"
#include "ui/PanelGameOver.h"
#include "ui/PanelStartMenu.h"
#include "ui/PanelTip.h"

namespace ui {

void registerMenuBehaviours(eng::BehaviourRegistry& registry) {
    registry.add<PanelFade>(PanelFade::className);
    registry.add<PanelGameOver>(PanelGameOver::className);
    registry.add<PanelStartMenu>(PanelStartMenu::className);
    registry.add<PanelTip>(PanelTip::className);
}

}  // namespace ui
