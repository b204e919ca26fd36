#pragma once
// The four-page tutorial over the battle ("PanelTutor"). It opens by itself before the first night
// and on request from the pause menu, the settings panel and a clear of progress; openers activate
// it and send it "refresh", which goes back to the first page and stops game time, keeping the
// running speed in the record's timeScale (when time is already stopped the speed saved earlier
// stays). Next and previous page through; the previous button is greyed, not hidden, on the first
// page; the next button hides on the last page, where play shows; once shown, play stays shown
// when paging back. Play hides the tutorial and lets the battle run at the saved speed, except
// while the start menu shows (the tutorial opened from its settings panel): game time stays stopped
// there until a battle starts.
//
// Keys: right arrow next, left arrow previous, return play (shortcuts on the buttons).
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace ui {

class PanelTutorial : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelTutorial";

    eng::ObjectId tutor0, tutor1, tutor2, tutor3;  // the pages
    int cPage = 0;                                 // the page shown, 0..nPage-1
    int nPage = 4;
    // The panel's children "btnNext", "btnPrev", "btnPlay", taken when the panel starts.
    eng::ObjectId btnNext, btnPrev, btnPlay;
    // tutor0..tutor3 in that order; empty until the panel has started.
    std::vector<eng::ObjectId> tutorpanels;
    eng::ObjectId txt0, txt1, txt2, txt3;  // each page's text label
    eng::ObjectId txtTitle;                // the header; may be absent
    eng::ObjectId panelStart;              // the start menu; may be absent

    static void describe(eng::ClassBuilder<PanelTutorial>& c) {
        c.field("tutor0", &PanelTutorial::tutor0);
        c.field("tutor1", &PanelTutorial::tutor1);
        c.field("tutor2", &PanelTutorial::tutor2);
        c.field("tutor3", &PanelTutorial::tutor3);
        c.state("cPage", &PanelTutorial::cPage);
        c.state("nPage", &PanelTutorial::nPage);
        c.state("btnNext", &PanelTutorial::btnNext);
        c.state("btnPrev", &PanelTutorial::btnPrev);
        c.state("btnPlay", &PanelTutorial::btnPlay);
        c.state("tutorpanels", &PanelTutorial::tutorpanels);
        c.field("txt0", &PanelTutorial::txt0);
        c.field("txt1", &PanelTutorial::txt1);
        c.field("txt2", &PanelTutorial::txt2);
        c.field("txt3", &PanelTutorial::txt3);
        c.field("txtTitle", &PanelTutorial::txtTitle);
        c.field("panelStart", &PanelTutorial::panelStart);
        c.message("refresh", &PanelTutorial::refresh);
        c.message("OnClick", &PanelTutorial::OnClick);
        c.message("OnBack", &PanelTutorial::OnBack);
    }

    // Binds the buttons, sets the texts and labels, then refresh.
    void start() override;
    // Back to the first page; stops game time (see above). Before the panel has started only the
    // page number and the time change; the start shows the first page.
    void refresh();
    // "btnNext", "btnPrev" or "btnPlay", told apart by the name of its object g; any other name does
    // nothing.
    void OnClick(eng::ObjectId g);
    // The back key while the tutorial is on top: as play.
    void OnBack();

private:
    // The pages' texts and the captions, from the language table.
    void labels();
    void next();
    void prev();
    void play();
    void showPage(int page, bool on);
};

}  // namespace ui
