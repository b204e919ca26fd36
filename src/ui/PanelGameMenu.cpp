/*
 * Turns button names into the pause menu's actions, most of which end in resume, which restores
 * the saved speed and hides the menu. The tutorial paths are the exception: they hide the menu and
 * leave time stopped. Whether the confirmation is open is not stored anywhere but read from the
 * visibility of its yes button, so confirm must switch both groups together.
 */
#include "ui/PanelGameMenu.h"

#include "core/GameData.h"
#include "core/Localization.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/PanelHelpers.h"

namespace ui {

void PanelGameMenu::start() {
    refreshView();
    core::Localization::follow(*this, &PanelGameMenu::refreshView);
}

void PanelGameMenu::refreshView() {
    using core::Localization;
    const eng::World& w = world();
    panels::setLabel(w, txtTitle, Localization::Get(world(), "paused"));
    panels::setLabel(w, btnResume, Localization::Get(world(), "btnResume"));
    panels::setLabel(w, btnRetry, Localization::Get(world(), "btnRestart"));
    panels::setLabel(w, btnTitle, Localization::Get(world(), "btnMainMenu"));
    panels::setLabel(w, btnLevel, Localization::Get(world(), "btnLevelMenu"));
    panels::setLabel(w, btnTutor, Localization::Get(world(), "btnTutorial"));
    panels::setLabel(w, btnClearProgress, Localization::Get(world(), "btnClearProgress"));
    panels::setLabel(w, gameText, Localization::Get(world(), "startTip"));
    panels::setLabel(w, btnYes, Localization::Get(world(), "btnYes"));
    panels::setLabel(w, btnNo, Localization::Get(world(), "btnNo"));
}

void PanelGameMenu::OnClick(eng::ObjectId g) {
    const std::string name = panels::nameOf(world(), g);
    if (name == "btnResume") {
        resume();
    } else if (name == "btnRetry") {
        // The night in play is the one to play again (a night replayed from the map included).
        core::GameData& data = core::GameData::getInstance(world());
        // A level outside the campaign leaves the earlier pick untouched: with totalLevel 10,
        // cLevel 4 is picked, while -1 or 10 is not.
        if (data.cLevel >= 0 && data.cLevel < data.totalLevel) data.pickedLevel = data.cLevel;
        leave(kFadeRetry);
    } else if (name == "btnTitle") {
        leave(kFadeTitle);
    } else if (name == "btnLevel") {
        leave(kFadeLevelMenu);
    } else if (name == "btnTutorial") {
        openTutorial();
    } else if (name == "btnClearProgress") {
        confirm(true);
    } else if (name == "btnNo") {
        confirm(false);
    } else if (name == "btnYes") {
        // This already opens the tutorial when there is one, so the branches below only have to
        // put the menu away.
        panels::clearProgress(world(), panelTutor, panelTip);
        // Puts the normal buttons back before the menu is hidden, so it does not reopen on the
        // question.
        confirm(false);
        // Time stays stopped behind the tutorial; without one nothing would ever start it again.
        if (world().exists(panelTutor))
            panels::show(world(), gameObject().id(), false);
        else
            resume();
    }
}

void PanelGameMenu::OnBack() {
    // The yes button counts as showing only if its parents are active too, which holds while this
    // menu is up.
    if (panels::showing(world(), btnYes))
        confirm(false);
    else
        resume();
}

void PanelGameMenu::resume() {
    // Reads the record at this moment, so after a clear it applies the speed the reset left there,
    // not the one in force before the pause.
    world().setTimeScale(core::GameData::getInstance(world()).timeScale);
    panels::show(world(), gameObject().id(), false);
}

void PanelGameMenu::leave(int fadeCode) {
    // If the fade object does not exist the request is dropped, and the call below still closes
    // the menu and restarts the battle.
    panels::requestFade(world(), panelFade, fadeCode);
    resume();
}

void PanelGameMenu::openTutorial() {
    // The tutorial's play gives time back; without a tutorial the menu simply resumes.
    if (!world().exists(panelTutor)) {
        resume();
        return;
    }
    // The tutorial is activated before it is sent the message, and the menu goes last.
    panels::show(world(), panelTutor, true);
    send(panelTutor, "refresh", {}, false);
    panels::show(world(), gameObject().id(), false);
}

void PanelGameMenu::confirm(bool on) {
    // The two loops get opposite values, so exactly one group is switched on: confirm(true) hides
    // these five and shows the three below.
    for (eng::ObjectId id : {btnResume, btnRetry, btnTitle, btnTutor, btnClearProgress}) panels::show(world(), id, !on);
    for (eng::ObjectId id : {btnYes, btnNo, gameText}) panels::show(world(), id, on);
}

}  // namespace ui
