#include "ui/MenuBehaviours.h"

#include "engine/BehaviourRegistry.h"
#include "ui/PanelFade.h"
#include "ui/PanelGameMenu.h"
#include "ui/PanelSettings.h"
#include "ui/PanelStartMenu.h"
#include "ui/PanelTip.h"
#include "ui/PanelTutorial.h"

namespace ui {

void registerMenuBehaviours(eng::BehaviourRegistry& registry) {
    registry.add<PanelFade>(PanelFade::className);
    registry.add<PanelGameMenu>(PanelGameMenu::className);
    registry.add<PanelSettings>(PanelSettings::className);
    registry.add<PanelStartMenu>(PanelStartMenu::className);
    registry.add<PanelTip>(PanelTip::className);
    registry.add<PanelTutorial>(PanelTutorial::className);
}

}  // namespace ui
