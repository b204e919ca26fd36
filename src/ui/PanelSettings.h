#pragma once
// The settings panel of the battle scene's start menu ("PanelSettings"), opened by the menu's
// settings button while game time is stopped. It offers what the pause menu offers but the map
// (restart, main menu, how to play, clear progress behind a yes/no confirmation), a close button,
// the leaderboard (the panel stays open under its screen) and the music and effects mute toggles
// (on = muted).
//
// Time: the panel stands over the start menu, where game time stays stopped until a battle starts,
// so closing it leaves the time scale alone while the start menu shows (the record's timeScale is
// 1.0 from the record's reset, and running it would run the economy clock behind the menu).
// Restart (fade code 3) and main menu (-1) reset the record first and let time run at the record's
// timeScale, now 1.0, for the fade's physics steps. A confirmed clear also has the start menu take
// the cleared progress again.
//
// The mute toggles write the record and the settings store (flushed at the next change of scene):
// music muted stops the background music, unmuted asks for the battle music "bgmusic" (not
// forced); effects muted stop the tracked effects. The top bar's toggles are set to match, and the
// panel's own toggles follow the record while it shows, as the start menu's do.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace ui {

class PanelSettings : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelSettings";
    static constexpr int kFadeRetry = 3;
    static constexpr int kFadeTitle = -1;

    eng::ObjectId panelTutor;
    eng::ObjectId panelTip;  // may be absent
    eng::ObjectId panelFade;
    eng::ObjectId panelStart;  // the start menu
    eng::ObjectId btnYes, btnNo;
    eng::ObjectId btnResume, btnTitle, btnTutor, btnRetry, btnClearProgress;
    eng::ObjectId gameText;  // the confirmation's question: a text label's object
    // The mute toggles, named "ToggleMusic" and "ToggleSfx" (on = muted).
    eng::ObjectId toggleMusic, toggleSFX;
    eng::ObjectId txtTitle;  // the header; may be absent
    eng::ObjectId btnLeaderboard;  // the leaderboard button, for its label; may be absent
    eng::ObjectId panelOptions, btnOptions;  // the options panel and the button opening it; may be absent
    eng::ObjectId btnControls, panelControls;  // the controls button and the panel it opens; may be absent

    static void describe(eng::ClassBuilder<PanelSettings>& c) {
        c.field("panelTutor", &PanelSettings::panelTutor);
        c.field("panelTip", &PanelSettings::panelTip);
        c.field("panelFade", &PanelSettings::panelFade);
        c.field("panelStart", &PanelSettings::panelStart);
        c.field("btnYes", &PanelSettings::btnYes);
        c.field("btnNo", &PanelSettings::btnNo);
        c.field("btnResume", &PanelSettings::btnResume);
        c.field("btnTitle", &PanelSettings::btnTitle);
        c.field("btnTutor", &PanelSettings::btnTutor);
        c.field("btnRetry", &PanelSettings::btnRetry);
        c.field("btnClearProgress", &PanelSettings::btnClearProgress);
        c.field("gameText", &PanelSettings::gameText);
        c.field("toggleMusic", &PanelSettings::toggleMusic);
        c.field("toggleSFX", &PanelSettings::toggleSFX);
        c.field("txtTitle", &PanelSettings::txtTitle);
        c.field("btnLeaderboard", &PanelSettings::btnLeaderboard);
        c.field("panelOptions", &PanelSettings::panelOptions);
        c.field("btnOptions", &PanelSettings::btnOptions);
        c.field("btnControls", &PanelSettings::btnControls);
        c.field("panelControls", &PanelSettings::panelControls);
        c.message("refreshView", &PanelSettings::refreshView);
        c.message("OnClick", &PanelSettings::OnClick);
        c.message("OnToggle", &PanelSettings::OnToggle);
        c.message("OnBack", &PanelSettings::OnBack);
    }

    void start() override;
    // While the panel shows, its mute toggles follow the record, which other panels may change.
    void update() override;

    // The labels, from the language table, and the toggles from the record.
    void refreshView();
    // A button, told apart by the name of its object g ("btnResume" closes, "btnRetry", "btnTitle",
    // "btnTutorial", "btnClearProgress", "btnYes", "btnNo", "btnLeaderboard", "btnOptions" (opens the
    // options panel over this one), "btnControls" (opens the controls panel over this one); any other
    // name does nothing.
    void OnClick(eng::ObjectId g);
    // A mute toggle, told apart by its object's name ("ToggleMusic", "ToggleSfx").
    void OnToggle(eng::ObjectId toggle);
    // The back key while the panel is on top: answers No to an open confirmation, else closes.
    void OnBack();

private:
    void close();
    void leave(int fadeCode);
    void confirm(bool on);
    void followRecord();
};

}  // namespace ui
