/*
 * Leads the player through the tutorial pages while game time stands still. refresh opens the
 * first page and saves the running speed in the record; play, which the back key also calls, hides
 * the panel and restores that speed unless the start menu still shows. next and prev both hide the
 * page at cPage, move cPage and show the new page, adjusting the buttons at either end.
 */
#include "ui/PanelTutorial.h"

#include <string>

#include "core/GameData.h"
#include "core/Localization.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/PanelHelpers.h"

namespace ui {

namespace {

eng::ObjectId childOf(const eng::GameObject& o, const char* name) {
    const eng::GameObject* c = o.child(name);
    return c ? c->id() : eng::ObjectId{};
}

}  // namespace

void PanelTutorial::start() {
    using core::Localization;
    btnPlay = childOf(gameObject(), "btnPlay");
    btnNext = childOf(gameObject(), "btnNext");
    btnPrev = childOf(gameObject(), "btnPrev");
    panels::setInteractable(world(), btnPrev, false);
    // Filled before the refresh below, which shows pages only once this list has entries.
    tutorpanels = {tutor0, tutor1, tutor2, tutor3};
    labels();
    core::Localization::follow(*this, &PanelTutorial::labels);
    refresh();
}

void PanelTutorial::labels() {
    using core::Localization;
    const eng::ObjectId texts[] = {txt0, txt1, txt2, txt3};
    for (int i = 0; i < 4; ++i) panels::setLabel(world(), texts[i], Localization::Get(world(), "tutor" + std::to_string(i)));
    panels::setLabel(world(), btnNext, Localization::Get(world(), "Next"));
    panels::setLabel(world(), btnPrev, Localization::Get(world(), "Prev"));
    panels::setLabel(world(), btnPlay, Localization::Get(world(), "Play"));
    panels::setLabel(world(), txtTitle, Localization::Get(world(), "btnTutorial"));
}

void PanelTutorial::refresh() {
    cPage = 0;
    // Saves the speed only while time runs. Opened at 1.5, the record keeps 1.5 and time stops; a
    // second refresh finds 0 and leaves the saved 1.5 alone, where an unconditional save would
    // make play resume at 0.
    if (world().timeScale() != 0) {
        core::GameData::getInstance(world()).timeScale = static_cast<float>(world().timeScale());
        world().setTimeScale(0);
    }
    // A refresh that arrives before start has still reset the page and stopped time; start calls
    // refresh again to draw the pages.
    if (tutorpanels.empty()) return;
    for (int i = 0; i < nPage; ++i) showPage(i, false);
    showPage(0, true);
    panels::setInteractable(world(), btnPrev, false);
    panels::show(world(), btnNext, true);
    panels::show(world(), btnPlay, false);
}

void PanelTutorial::OnClick(eng::ObjectId g) {
    const std::string name = panels::nameOf(world(), g);
    if (name == "btnNext")
        next();
    else if (name == "btnPrev")
        prev();
    else if (name == "btnPlay")
        play();
}

void PanelTutorial::OnBack() { play(); }

void PanelTutorial::next() {
    showPage(cPage, false);
    // With nPage 4, pages 0 and 1 move on to 1 and 2 here. Page 2 fails the test, since 3 is not
    // below 3, and goes to the last page, where Play takes the place of Next.
    if (cPage + 1 < nPage - 1) {
        panels::setInteractable(world(), btnPrev, true);
        cPage = cPage + 1;
    } else {
        panels::show(world(), btnNext, false);
        panels::show(world(), btnPlay, true);
        cPage = nPage - 1;
    }
    showPage(cPage, true);
}

void PanelTutorial::prev() {
    showPage(cPage, false);
    panels::show(world(), btnNext, true);
    // Page 3 steps back to 2 here; page 1 fails the test and lands on page 0, where Prev is
    // disabled.
    if (cPage - 1 > 0) {
        cPage = cPage - 1;
    } else {
        panels::setInteractable(world(), btnPrev, false);
        cPage = 0;
    }
    showPage(cPage, true);
}

void PanelTutorial::play() {
    panels::show(world(), gameObject().id(), false);
    // Behind the start menu game time stays stopped until a battle starts.
    if (!panels::showing(world(), panelStart)) world().setTimeScale(core::GameData::getInstance(world()).timeScale);
}

void PanelTutorial::showPage(int page, bool on) {
    // Ignores an index outside the list, so a page count larger than the list does no harm.
    if (page < 0 || page >= static_cast<int>(tutorpanels.size())) return;
    panels::show(world(), tutorpanels[static_cast<std::size_t>(page)], on);
}

}  // namespace ui
