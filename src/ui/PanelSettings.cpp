/*
 * Fills the settings panel's labels and turns clicks, mute toggles and the back key into actions
 * on other panels, the game record and game time. Handlers tell their sender by object name. close
 * lets time go on with the record as it stands, while leave follows a reset of the record and asks
 * for a fade. confirm swaps the ordinary buttons for the yes/no question, and OnBack learns
 * whether the question is open from btnYes itself, as no flag is kept.
 */
#include "ui/PanelSettings.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Localization.h"
#include "core/MuteSwitch.h"
#include "engine/GameObject.h"
#include "engine/UiToggle.h"
#include "engine/World.h"
#include "ui/PanelHelpers.h"

namespace ui {

void PanelSettings::start() {
    refreshView();
    core::Localization::follow(*this, &PanelSettings::refreshView);
}

void PanelSettings::update() { followRecord(); }

void PanelSettings::refreshView() {
    using core::Localization;
    const eng::World& w = world();
    panels::setLabel(w, txtTitle, Localization::Get(world(), "settings"));
    panels::setLabel(w, btnResume, Localization::Get(world(), "btnClose"));
    panels::setLabel(w, btnRetry, Localization::Get(world(), "btnRestart"));
    panels::setLabel(w, btnTitle, Localization::Get(world(), "btnMainMenu"));
    panels::setLabel(w, btnTutor, Localization::Get(world(), "btnTutorial"));
    panels::setLabel(w, btnClearProgress, Localization::Get(world(), "btnClearProgress"));
    panels::setLabel(w, gameText, Localization::Get(world(), "startTip"));
    panels::setLabel(w, btnYes, Localization::Get(world(), "btnYes"));
    panels::setLabel(w, btnNo, Localization::Get(world(), "btnNo"));
    panels::setLabel(w, btnLeaderboard, Localization::Get(world(), "btnLeaderboard"));
    panels::setLabel(w, btnOptions, Localization::Get(world(), "btnOptions"));
    panels::setLabel(w, btnControls, Localization::Get(world(), "btnControls"));
    followRecord();
}

// Shared by update and refreshView, so the toggles are already right when another panel opens this
// one and sends refreshView, before the next update.
void PanelSettings::followRecord() {
    panels::showMuteSwitches(world(), toggleMusic, toggleSFX);
}

void PanelSettings::OnClick(eng::ObjectId g) {
    const std::string name = panels::nameOf(world(), g);
    if (name == "btnResume") {
        close();
    } else if (name == "btnRetry") {
        // Resets before leaving, because leave reads timeScale back from the record; a reset after
        // it would run the fade at the old record's speed.
        core::GameData::getInstance(world()).init();
        leave(kFadeRetry);
    } else if (name == "btnTitle") {
        core::GameData::getInstance(world()).init();
        leave(kFadeTitle);
    } else if (name == "btnTutorial") {
        if (world().exists(panelTutor)) {
            // Shown before the message goes out, since an inactive object receives none.
            panels::show(world(), panelTutor, true);
            send(panelTutor, "refresh", {}, false);
        }
        panels::show(world(), gameObject().id(), false);
    } else if (name == "btnClearProgress") {
        confirm(true);
    } else if (name == "btnNo") {
        confirm(false);
    } else if (name == "btnYes") {
        panels::clearProgress(world(), panelTutor, panelTip);
        // The question's state lives in the objects' active flags, so it is undone before the
        // panel hides; otherwise the panel would next open on the question.
        confirm(false);
        panels::show(world(), gameObject().id(), false);
        if (world().exists(panelStart)) send(panelStart, "refreshView", {}, false);
    } else if (name == "btnLeaderboard") {
        core::GameManager::getInstance(world()).ShowLeaderboard();
    } else if (name == "btnOptions") {
        // Over this panel, which stays open under it.
        panels::show(world(), panelOptions, true);
    } else if (name == "btnControls") {
        panels::show(world(), panelControls, true);
    }
}

void PanelSettings::OnToggle(eng::ObjectId toggle) {
    const eng::UiToggle* t = panels::toggleOf(world(), toggle);
    if (!t) return;
    const std::string name = panels::nameOf(world(), toggle);
    if (name == "ToggleMusic")
        core::MuteSwitch::setMusic(world(), t->isOn, "bgmusic");
    else if (name == "ToggleSfx")
        core::MuteSwitch::setEffects(world(), t->isOn);
    else
        return;
    // Reached only for the two known names, which are the same strings the start menu passes for
    // the top bar.
    panels::showTopBarToggle(world(), name, t->isOn);
}

void PanelSettings::OnBack() {
    if (panels::showing(world(), btnYes))
        confirm(false);
    else
        close();
}

void PanelSettings::close() {
    // Behind the start menu game time stays stopped until a battle starts.
    if (!panels::showing(world(), panelStart)) world().setTimeScale(core::GameData::getInstance(world()).timeScale);
    panels::show(world(), gameObject().id(), false);
}

// Unlike close, this sets the time scale even while the start menu shows, because the fade needs
// running time to advance.
void PanelSettings::leave(int fadeCode) {
    panels::requestFade(world(), panelFade, fadeCode);
    world().setTimeScale(core::GameData::getInstance(world()).timeScale);
    panels::show(world(), gameObject().id(), false);
}

void PanelSettings::confirm(bool on) {
    // Both lists are set outright from the flag, so a repeated call changes nothing. The
    // leaderboard button and the mute toggles are in neither list and stay as they are during the
    // question.
    for (eng::ObjectId id : {btnResume, btnRetry, btnTitle, btnTutor, btnClearProgress, btnOptions, btnControls})
        panels::show(world(), id, !on);
    for (eng::ObjectId id : {btnYes, btnNo, gameText}) panels::show(world(), id, on);
}

}  // namespace ui
