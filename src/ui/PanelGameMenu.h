#pragma once
// The pause menu of a running battle ("PanelGameMenu"). The top bar's menu button keeps the running
// speed in the record's timeScale, stops game time and shows it; pausing is the time scale alone
// (the record's isPause stays as it is).
//
// The normal group (resume, restart, main menu, how to play, clear progress) and the confirmation
// of a clear (the question, yes, no) are switched as a whole; the campaign map button belongs to
// neither and stays. Every way out hides the menu. The ways out that change scene ask the fade and
// then give game time back the saved speed, since the fade counts physics steps: restart reloads
// the battle and starts the same night at once (fade code 3), main menu reloads it with its start
// menu (-1), the map loads "LevelMenu" (2). How to play opens the tutorial at its first page with
// time still stopped; the tutorial's play gives it back. A confirmed clear wipes the progress (see
// panels::clearProgress) and leaves time stopped behind the tutorial it opens; the tutorial's play
// then runs the battle at the record's timeScale, which the clear has set to 1.0.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace ui {

class PanelGameMenu : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelGameMenu";
    // Fade codes of the ways out.
    static constexpr int kFadeRetry = 3;
    static constexpr int kFadeTitle = -1;
    static constexpr int kFadeLevelMenu = 2;

    eng::ObjectId panelTutor;
    eng::ObjectId panelTip;  // may be absent
    eng::ObjectId panelFade;
    eng::ObjectId btnYes, btnNo;
    eng::ObjectId btnResume, btnTitle, btnLevel, btnTutor, btnRetry, btnClearProgress;
    eng::ObjectId gameText;  // the confirmation's question: a text label's object
    eng::ObjectId txtTitle;  // the header; may be absent

    static void describe(eng::ClassBuilder<PanelGameMenu>& c) {
        c.field("panelTutor", &PanelGameMenu::panelTutor);
        c.field("panelTip", &PanelGameMenu::panelTip);
        c.field("panelFade", &PanelGameMenu::panelFade);
        c.field("btnYes", &PanelGameMenu::btnYes);
        c.field("btnNo", &PanelGameMenu::btnNo);
        c.field("btnResume", &PanelGameMenu::btnResume);
        c.field("btnTitle", &PanelGameMenu::btnTitle);
        c.field("btnLevel", &PanelGameMenu::btnLevel);
        c.field("btnTutor", &PanelGameMenu::btnTutor);
        c.field("btnRetry", &PanelGameMenu::btnRetry);
        c.field("btnClearProgress", &PanelGameMenu::btnClearProgress);
        c.field("gameText", &PanelGameMenu::gameText);
        c.field("txtTitle", &PanelGameMenu::txtTitle);
        c.message("refreshView", &PanelGameMenu::refreshView);
        c.message("OnClick", &PanelGameMenu::OnClick);
        c.message("OnBack", &PanelGameMenu::OnBack);
    }

    void start() override;
    // The labels, from the language table.
    void refreshView();
    // A button of the menu, told apart by the name of its object g ("btnResume", "btnRetry",
    // "btnTitle", "btnLevel", "btnTutorial", "btnClearProgress", "btnYes", "btnNo"); any other name
    // does nothing.
    void OnClick(eng::ObjectId g);
    // The back key while the menu is on top: answers No to an open confirmation, else resumes.
    void OnBack();

private:
    void resume();
    void leave(int fadeCode);
    void openTutorial();
    void confirm(bool on);
};

}  // namespace ui
