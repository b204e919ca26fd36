#pragma once
// The start menu of the battle scene. When the scene starts it stops game time and offers the
// first campaign level not yet won (the last one once all are won); play starts that level, the
// endless button (offered once every campaign level is won) starts endless mode, the upgrade-shop
// button (offered once a level is won) opens the shop over the menu, and the settings button the
// settings panel. A scene loaded to continue or retry (fade code 3) starts its battle at once, with
// the night the record's pickedLevel names when the player chose one (see GameData).
//
// Starting a battle: game time runs at 1.5, the menu hides, the tutorial opens on the first level,
// the level's name shows as a tip, the wave generator on "enemy" is enabled and the top bar redraws.
//
// The tutorial, the tip, the shop, its two controls and the settings panel may be missing from the
// scene; a reference the scene leaves null is looked up by its usual object name when the menu
// starts ("PanelTutor", "PanelTip", "PanelUpgrade", "btnUpgradeNext", "btnUpgradeCLOSE",
// "PanelSettings"), and whatever is not there is skipped.
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace ui {

class PanelStartMenu : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelStartMenu";
    // Game time speed of a running battle.
    static constexpr float kBattleTimeScale = 1.5f;
    // Level code of endless mode.
    static constexpr int kEndlessLevel = -2;

    // The four buttons; each one's label is the first text label on or inside it.
    eng::ObjectId btnPlay, btnEndless, btnUpgradeShop, btnSettings;
    // The shop's next and close controls, hidden and shown when the shop opens from here.
    eng::ObjectId btnUpgradeNext, btnUpgradeCLOSE;
    // The effects and music mute toggles on the menu (on = muted).
    eng::ObjectId tglSFX, tglMusic;
    eng::ObjectId panelUpgrade;
    eng::ObjectId panelSettings;
    bool EndlessUnlocked = false;
    bool UpgradeShopUnlocked = false;
    eng::ObjectId panelTutor;  // may be absent
    eng::ObjectId panelTip;    // may be absent
    // The locked looks shown in place of the endless and upgrade-shop buttons while those stay
    // hidden; each is hidden when its button is offered. May be absent.
    eng::ObjectId lockEndless, lockUpgradeShop;
    // A label that names the level on offer (the panel's header); may be absent.
    eng::ObjectId txtLevel;

    static void describe(eng::ClassBuilder<PanelStartMenu>& c) {
        c.field("btnPlay", &PanelStartMenu::btnPlay);
        c.field("btnEndless", &PanelStartMenu::btnEndless);
        c.field("btnUpgradeShop", &PanelStartMenu::btnUpgradeShop);
        c.field("btnSettings", &PanelStartMenu::btnSettings);
        c.field("btnUpgradeNext", &PanelStartMenu::btnUpgradeNext);
        c.field("btnUpgradeCLOSE", &PanelStartMenu::btnUpgradeCLOSE);
        c.field("tglSFX", &PanelStartMenu::tglSFX);
        c.field("tglMusic", &PanelStartMenu::tglMusic);
        c.field("panelUpgrade", &PanelStartMenu::panelUpgrade);
        c.field("panelSettings", &PanelStartMenu::panelSettings);
        c.state("EndlessUnlocked", &PanelStartMenu::EndlessUnlocked);
        c.state("UpgradeShopUnlocked", &PanelStartMenu::UpgradeShopUnlocked);
        c.field("panelTutor", &PanelStartMenu::panelTutor);
        c.field("panelTip", &PanelStartMenu::panelTip);
        c.field("lockEndless", &PanelStartMenu::lockEndless);
        c.field("lockUpgradeShop", &PanelStartMenu::lockUpgradeShop);
        c.field("txtLevel", &PanelStartMenu::txtLevel);
        c.message("OnClick", &PanelStartMenu::OnClick);
        c.message("OnToggle", &PanelStartMenu::OnToggle);
        c.message("continueLevel", &PanelStartMenu::continueLevel);
        c.message("EndlessLevel", &PanelStartMenu::EndlessLevel);
        c.message("UpgradeShop", &PanelStartMenu::UpgradeShop);
        c.message("Settings", &PanelStartMenu::Settings);
        c.message("refreshView", &PanelStartMenu::refreshView);
        c.message("OnBack", &PanelStartMenu::OnBack);
    }

    void start() override;
    // While the menu shows, its mute toggles follow the record, which other panels may change.
    void update() override;

    // The four buttons, told apart by the name of their object g; any other name does nothing.
    void OnClick(eng::ObjectId g);
    // The menu's mute toggles (on = muted): music stops or asks for the battle music again, effects
    // stop; the state goes to the record and the settings store (flushed later) and to the top
    // bar's toggles, so that both show the same.
    void OnToggle(eng::ObjectId toggle);
    // Starts the chosen campaign level.
    void continueLevel();
    // Starts endless mode: no tutorial and no tip.
    void EndlessLevel();
    // Opens the upgrade shop over the menu; game time stays stopped.
    void UpgradeShop();
    // Opens the settings panel over the menu.
    void Settings();
    // Takes the progress again (after it was cleared): the night on offer while the menu shows, the
    // play label, and which extra buttons are offered, both ways.
    void refreshView();
    // The back key while the menu is the topmost panel: nothing. In particular game time stays
    // stopped, so the battle gets no head start behind the menu.
    void OnBack();

private:
    void findMissingPanels();
    void startBattle();
    void setLabel(eng::ObjectId button, const std::string& text);
    void setLabels();
    // Shows the button and hides its locked look, or the other way round.
    void offer(eng::ObjectId button, eng::ObjectId lockLook, bool on = true);
    void show(eng::ObjectId id, bool on);
};

}  // namespace ui
