/*
 * Ties the menu and panel behaviour classes to the names under which the registry knows them, one
 * add per class, so that scene files can refer to them by name.
 */
#include "ui/MenuBehaviours.h"

#include "engine/BehaviourRegistry.h"
#include "ui/KeyBindings.h"
#include "ui/PanelBuy.h"
#include "ui/PanelConfirmSupport.h"
#include "ui/PanelControls.h"
#include "ui/PanelExit.h"
#include "ui/PanelFade.h"
#include "ui/PanelGameMenu.h"
#include "ui/PanelGameOver.h"
#include "ui/PanelLevelMap.h"
#include "ui/PanelMain.h"
#include "ui/PanelOptions.h"
#include "ui/PanelSettings.h"
#include "ui/PanelStartMenu.h"
#include "ui/PanelTip.h"
#include "ui/PanelTutorial.h"
#include "ui/PanelUpGradeTip.h"
#include "ui/PanelUpgrade.h"
#include "ui/PanelWatchVideo.h"

namespace ui {

// The name comes from each class's own className constant, so changing that constant also changes
// the name scene files must use. A new panel needs its include above and an add here. KeyBindings
// is not a panel, but it belongs to this set because PanelControls sends it "refresh" after a
// change of keys.
void registerMenuBehaviours(eng::BehaviourRegistry& registry) {
    registry.add<PanelFade>(PanelFade::className);
    registry.add<PanelExit>(PanelExit::className);
    registry.add<PanelGameMenu>(PanelGameMenu::className);
    registry.add<PanelGameOver>(PanelGameOver::className);
    registry.add<PanelLevelMap>(PanelLevelMap::className);
    registry.add<PanelMain>(PanelMain::className);
    registry.add<PanelSettings>(PanelSettings::className);
    registry.add<PanelOptions>(PanelOptions::className);
    registry.add<PanelStartMenu>(PanelStartMenu::className);
    registry.add<PanelTip>(PanelTip::className);
    registry.add<PanelTutorial>(PanelTutorial::className);
    registry.add<PanelBuy>(PanelBuy::className);
    registry.add<PanelConfirmSupport>(PanelConfirmSupport::className);
    registry.add<PanelUpGradeTip>(PanelUpGradeTip::className);
    registry.add<PanelUpgrade>(PanelUpgrade::className);
    registry.add<PanelWatchVideo>(PanelWatchVideo::className);
    registry.add<KeyBindings>(KeyBindings::className);
    registry.add<PanelControls>(PanelControls::className);
}

}  // namespace ui
