/*
 * Runs the support-box dialog, whose two states both follow from whether nSuperBox is above zero.
 * refreshView shows the matching buttons and texts, and OnClick acts on the name of the clicked
 * object. There are two ways out: resume restores game time and hides the panel, while hide alone
 * leaves time as it is.
 */
#include "ui/PanelConfirmSupport.h"

#include "battle/IconHero.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Localization.h"
#include "core/Tally.h"
#include "engine/GameObject.h"
#include "engine/UiImage.h"
#include "engine/World.h"
#include "ui/PanelHelpers.h"

namespace ui {

namespace {

// The first object of that name inside `o`, at any depth (the buttons sit on the panel's card).
eng::ObjectId childId(const eng::World& world, const eng::GameObject& o, const std::string& name) {
    // Depth first: a child's whole subtree is searched before its next sibling, so a nested match
    // in an earlier child wins over a direct child further on. An empty id means that nothing
    // matched.
    for (eng::ObjectId id : o.children()) {
        const eng::GameObject* c = world.get(id);
        if (!c) continue;
        if (c->name() == name) return id;
        if (eng::ObjectId inner = childId(world, *c, name)) return inner;
    }
    return {};
}

}  // namespace

void PanelConfirmSupport::start() {
    refreshView();
    core::Localization::follow(*this, &PanelConfirmSupport::refreshView);
}

void PanelConfirmSupport::refreshView() {
    using core::Localization;
    eng::World& w = world();
    // Both lookups must come before the show calls below, which switch these buttons by id.
    btnBuy = childId(w, gameObject(), "btnBuy");
    btnYes = childId(w, gameObject(), "btnYes");
    const bool inStock = core::GameData::getInstance(world()).nSuperBox > 0;
    panels::show(w, imageTick, inStock);
    panels::show(w, imageCoin, !inStock);
    panels::setLabel(w, txt_title, Localization::Get(world(), inStock ? "askSupport" : "NoSupport"));
    panels::setLabel(w, txt_context, Localization::Get(world(), inStock ? "supportRule" : "UseSupport"));
    panels::setLabel(w, txt_btnYes, Localization::Get(world(), "btnYes"));
    panels::setLabel(w, txt_btnNo, Localization::Get(world(), "btnNo"));
    if (!inStock) panels::setLabel(w, txt_btnBuy, Localization::Get(world(), "Shop"));
    // A button switched off can be neither seen nor touched, by pointer or key.
    panels::show(w, btnYes, inStock);
    panels::show(w, btnBuy, !inStock);
}

void PanelConfirmSupport::OnClick(eng::ObjectId g) {
    const std::string name = panels::nameOf(world(), g);
    if (name == "btnYes") {
        // The yes button is away without boxes, but the count decides here all the same.
        if (core::GameData::getInstance(world()).nSuperBox > 0) useBox();
        resume();
    } else if (name == "btnNo") {
        resume();
    } else if (name == "btnBuy") {
        // Leaves through hide and not resume, so the battle stays stopped behind the shop;
        // PanelBuy::OnOKClick later restores the time scale and the banner.
        panels::show(world(), PanelBuy, true);
        core::GameManager::getInstance(world()).hideBanner(true);
        hide();
    } else {
        hide();
    }
}

void PanelConfirmSupport::OnBack() { resume(); }

// The caller must have checked that a box is left. `d` refers to the shared game data, so the new
// totals are in place before the top bar is told to redraw: 3 boxes and 500 coins become 2 boxes
// and 2500 coins.
void PanelConfirmSupport::useBox() {
    core::GameData& d = core::GameData::getInstance(world());
    d.nSuperBox = core::Tally::sub(d.nSuperBox, 1);
    d.coin = core::Tally::add(d.coin, kBoxCoins);
    d.rage = core::Tally::add(d.rage, kBoxRage);
    // Without an entry for "superBox" the box still pays its coins and rage, only no score.
    if (const battle::IconHero::Kind* icon = battle::IconHero::kindOf("superBox"))
        d.otherScore = core::Tally::add(d.otherScore, icon->score);
    if (const eng::GameObject* box = world().find("superBox"))
        if (const eng::GameObject* mask = box->child("iconmask"))
            if (eng::UiImage* image = mask->get<eng::UiImage>()) image->setFillAmount(1);
    if (const eng::GameObject* bar = world().find("PanelTopBar")) send(bar->id(), "refreshView", {}, false);
    // Only the box count is written to the store here; coins, rage and score change in the game
    // data alone. With no platform configured the box is used up all the same, but nothing is
    // saved.
    if (plat::Platform* platform = core::GameManager::configuredPlatform(world())) {
        platform->store.setInt("nSuperBox", d.nSuperBox);
        platform->store.flush();
    }
}

// Takes the speed from the game data and not a fixed 1, so a battle running faster continues at
// that speed.
void PanelConfirmSupport::resume() {
    world().setTimeScale(core::GameData::getInstance(world()).timeScale);
    hide();
}

void PanelConfirmSupport::hide() { panels::show(world(), gameObject().id(), false); }

}  // namespace ui
