/*
 * Keeps the hero levels in two places: the record in GameData, which all drawing reads, and the
 * settings store, which outlasts the run. Enabling copies the stored levels into the record, picks
 * the page and builds the view; a plus click then changes the record, writes the store and
 * relights the rows. The crystal count is not reloaded here but taken from the record as it
 * stands. Lighting depends on clights from initView and on cpage from showPage, so both must be
 * current before setLights. Writes stay unflushed until a reset or one of the ways out.
 */
#include "ui/PanelUpgrade.h"

#include <utility>

#include "core/GameManager.h"
#include "core/Localization.h"
#include "engine/GameObject.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "engine/World.h"
#include "ui/PanelHelpers.h"
#include "ui/PanelLevelMap.h"

namespace ui {

namespace {

// Null when no platform is configured; callers then skip reading or saving, and the shop works on
// the record alone. The pointer refers into the platform and is not owned.
plat::SettingsStore* store(const eng::World& world) {
    plat::Platform* platform = core::GameManager::configuredPlatform(world);
    return platform ? &platform->store : nullptr;
}

// An object that no longer exists gives an empty id, as does a label field that was never set.
eng::ObjectId parentOf(const eng::World& world, eng::ObjectId id) {
    const eng::GameObject* o = world.get(id);
    return o ? o->parent() : eng::ObjectId{};
}

// The first object of that name inside `root` (depth-first, inactive ones included).
const eng::GameObject* findInside(const eng::World& world, const eng::GameObject& root, const std::string& name) {
    // A child is tested before its own descendants, and its whole subtree before the next sibling,
    // so with duplicate names the first in that order wins.
    for (eng::ObjectId id : root.children()) {
        const eng::GameObject* child = world.get(id);
        if (!child) continue;
        if (child->name() == name) return child;
        if (const eng::GameObject* found = findInside(world, *child, name)) return found;
    }
    return nullptr;
}

// The shop's own labels that only ever show one text, by path below the shop, with their keys.
constexpr std::pair<const char*, const char*> kOwnLabels[] = {
    {"panel/txtHeader", "btnUpgradeShop"},
    {"panel/btnReset/text", "btnResetAll"},
    {"panel/pages/blademanUI/name", "upgradeHero1"},
    {"panel/pages/pistolmanUI/name", "upgradeHero2"},
    {"panel/pages/bombmanUI/name", "upgradeHero3"},
    {"panel/pages/gunmanUI/name", "upgradeHero4"},
    {"panel/pages/sawmanUI/name", "upgradeHero5"},
    {"resetupgradestip/panel/txtTitle", "resetUpgradesTitle"},
    {"resetupgradestip/panel/txtAsk", "resetUpgradesAsk"},
    {"resetupgradestip/panel/btnNo/text", "btnNo"},
    {"resetupgradestip/panel/btnYes/text", "btnWatchVideo"},
};

}  // namespace

const eng::GameObject* PanelUpgrade::findByName(const std::string& name) const {
    // The shop's own parts first: while it is being activated they are not yet found by name.
    if (const eng::GameObject* own = findInside(world(), gameObject(), name)) return own;
    return world().find(name);
}

// The levels must be in the record and the counter and pages found before the view is built, since
// initView draws from all of them. The profiles list is rebuilt on each activation in hero order,
// because its position is the page number.
void PanelUpgrade::onEnable() {
    loadPrefs();
    log().info("UPDATE SHOP: script was enabled");
    const eng::GameObject* tab = findByName("coinTab");
    coinTab = tab ? tab->id() : eng::ObjectId{};
    const eng::UiText* label = tab ? tab->getInChildren<eng::UiText>(true) : nullptr;
    txtCoin = label ? label->gameObject().id() : eng::ObjectId{};
    profiles = {blademanUI, pistolmanUI, bombmanUI, gunmanUI, sawmanUI};
    showPage(cpage);
    initView();
}

void PanelUpgrade::start() { core::Localization::follow(*this, &PanelUpgrade::initView); }

void PanelUpgrade::refreshView() { initView(); }

void PanelUpgrade::initView() {
    using core::Localization;
    // Captions are set to their defaults first and then overridden by context, so a repeated call
    // starts from the same state whatever the previous one left.
    const core::GameData& d = core::GameData::getInstance(world());
    showCoins();
    // Cleared first, or a second call would append the rows again behind the old ones.
    clights.clear();
    for (int i = 0; i < 3; ++i) {
        const eng::GameObject* row = findByName("sel" + std::to_string(i));
        // Stopping at the first missing row keeps the index in clights equal to the attribute
        // index. A row without "lights" still adds an empty id for the same reason, and setLight
        // passes over it.
        if (!row) break;
        const eng::GameObject* lights = row->child("lights");
        clights.push_back(lights ? lights->id() : eng::ObjectId{});
        if (const eng::GameObject* caption = row->child("lb_type"))
            panels::setLabel(world(), caption->id(), Localization::Get(world(), upTextEN[static_cast<std::size_t>(i)]));
    }
    setLights();
    for (const auto& [path, key] : kOwnLabels)
        if (const eng::GameObject* label = gameObject().child(path)) panels::setLabel(world(), label->id(), Localization::Get(world(), key));

    // Shown again on every call, because an earlier one may have hidden it on the last night.
    panels::show(world(), nextControl(), true);
    panels::show(world(), closeControl(), false);
    panels::setLabel(world(), btnNEXT, Localization::Get(world(), "NextLevel"));
    panels::setLabel(world(), btnCLOSE, Localization::Get(world(), "btnClose"));
    panels::setLabel(world(), btnTitle, Localization::Get(world(), "btnTitle"));
    panels::setLabel(world(), btnFreeExp, Localization::Get(world(), "FREEEXP"));
    // The free-crystals offer is the scene's "PanelWatchVideo"; without one its button is left out.
    if (!world().exists(panelWatchVideo))
        if (const eng::GameObject* offer = world().findByPath("PanelWatchVideo")) panelWatchVideo = offer->id();
    if (const eng::GameObject* label = world().get(btnFreeExp)) panels::show(world(), label->parent(), world().exists(panelWatchVideo));
    if (onMap()) {
        // No battle has just been played here: the next control plays the night the map has selected.
        panels::setLabel(world(), btnNEXT, Localization::Get(world(), "btnPlay"));
        return;
    }
    // Nights count from 0: with a totalLevel of 30 the control goes at cLevel 29, as no night
    // follows.
    if (d.cLevel >= d.totalLevel - 1) panels::show(world(), nextControl(), false);
    if (d.isFail) panels::setLabel(world(), btnNEXT, Localization::Get(world(), "btnRetry"));
}

void PanelUpgrade::setLights() {
    if (core::UpgradeState* levels = core::GameData::getInstance(world()).heroState(cpage)) setLight(*levels);
}

// Puts out every light of a row before lighting the bought ones, so the same code serves a rise, a
// reset and a change of hero. Level 3 lights crystal0, crystal1 and crystal2; level 0 leaves the
// row dark. Only the images are switched, the light objects stay active.
void PanelUpgrade::setLight(const core::UpgradeState& levels) {
    for (std::size_t j = 0; j < clights.size() && j < levels.size(); ++j) {
        const eng::GameObject* group = world().get(clights[j]);
        if (!group) continue;
        for (eng::ObjectId child : group->children())
            if (const eng::GameObject* light = world().get(child))
                if (auto* image = light->get<eng::UiImage>()) image->enabled = false;
        // A lit light is a level bought: level L lights "crystal0" .. "crystal" + (L - 1).
        for (int k = 0; k < levels[j] && k < kLights; ++k)
            if (const eng::GameObject* light = group->child("crystal" + std::to_string(k)))
                if (auto* image = light->get<eng::UiImage>()) image->enabled = true;
    }
}

void PanelUpgrade::OnPlusClick(eng::ObjectId g) {
    // All plus controls share this handler, so the attribute comes from the name of the parent
    // row; another name buys nothing and merely redraws.
    const std::string row = panels::nameOf(world(), parentOf(world(), g));
    if (row == "sel0") plusLights(0);
    else if (row == "sel1") plusLights(1);
    else if (row == "sel2") plusLights(2);
    setLights();
    if (const plat::SettingsStore* s = store(world()))
        for (int i = 0; i < 5; ++i) log().info(s->getString(core::GameData::heroStateKey(i), "0_0_0"));
}

// Buys one level for the hero on the current page. With 2 crystals and a level of 5, the level
// becomes 6 and 1 crystal is left; a further click finds 6 above kMaxLevel - 1 and takes nothing.
void PanelUpgrade::plusLights(int no) {
    core::GameData& d = core::GameData::getInstance(world());
    if (d.nCrystal < 1) return;
    core::UpgradeState* levels = d.heroState(cpage);
    if (levels && no >= 0 && no < 3 && (*levels)[static_cast<std::size_t>(no)] <= kMaxLevel - 1) {
        (*levels)[static_cast<std::size_t>(no)] += 1;
        // The new levels go to the store at once, since the next activation reloads the record
        // from there and would otherwise undo the purchase.
        processNum2String(*levels, cpage);
        if (d.nCrystal >= 1) d.nCrystal -= 1;
    }
    showCoins();
    if (plat::SettingsStore* s = store(world())) s->setInt("cystalnum", d.nCrystal);
}

std::string PanelUpgrade::stateText(const core::UpgradeState& levels) {
    return std::to_string(levels[0]) + "_" + std::to_string(levels[1]) + "_" + std::to_string(levels[2]);
}

// Stores all three levels of a hero as one text under that hero's key, the same form loadPrefs
// reads.
void PanelUpgrade::processNum2String(const core::UpgradeState& levels, int index) {
    const std::string text = stateText(levels);
    log().info(text);
    if (plat::SettingsStore* s = store(world())) s->setString(core::GameData::heroStateKey(index), text);
}

void PanelUpgrade::pageLeft() {
    if (cpage - 1 < 0) return;
    showPage(cpage - 1);
    setLights();
}

void PanelUpgrade::pageRight() {
    // With 5 pages, page 3 may go on to 4, but on page 4 the test is 4 < 5 and the call ends.
    if (npages - 1 < cpage + 1) return;
    showPage(cpage + 1);
    // The rows are shared by all heroes, so they must be relit for the new page.
    setLights();
}

// Hides every page before showing one, so two never overlap. The arrows follow the new number:
// page 0 greys the left, page npages - 1 the right.
void PanelUpgrade::showPage(int page) {
    for (eng::ObjectId p : profiles) panels::show(world(), p, false);
    if (page >= 0 && page < static_cast<int>(profiles.size())) panels::show(world(), profiles[static_cast<std::size_t>(page)], true);
    cpage = page;
    panels::setInteractable(world(), arrowLeft, cpage > 0);
    panels::setInteractable(world(), arrowRight, cpage < npages - 1);
}

void PanelUpgrade::showCoins() {
    panels::setLabel(world(), txtCoin, "x " + std::to_string(core::GameData::getInstance(world()).nCrystal));
}

void PanelUpgrade::OnExpClick() {
    // Looked up again here in case the offer was not in the scene when the view was built.
    if (!world().exists(panelWatchVideo))
        if (const eng::GameObject* offer = world().findByPath("PanelWatchVideo")) panelWatchVideo = offer->id();
    panels::show(world(), panelWatchVideo, true);
}

void PanelUpgrade::openresetUpgrades() { panels::show(world(), resetupgradestip, true); }

void PanelUpgrade::closeresetUpgrades() { panels::show(world(), resetupgradestip, false); }

void PanelUpgrade::reset() {
    // Set before the video is requested, so its completion is taken as a reset and not as the
    // crystal offer, which uses type 1.
    core::GameData::getInstance(world()).rewarded_video_type = 2;
    core::GameManager::getInstance(world()).ShowRewardedVideo();
}

void PanelUpgrade::resetUpgrades() {
    // Without a store nothing is reset, and the confirmation stays open.
    if (!store(world())) return;
    core::GameData& d = core::GameData::getInstance(world());
    flush();
    d.ResetUpgrades();
    // The refunded count is saved beside the levels, under the key plusLights also writes.
    store(world())->setInt("cystalnum", d.nCrystal);
    showCoins();
    setLights();
    flush();
    // Reads the levels back, so the record again matches what the store holds.
    loadPrefs();
    closeresetUpgrades();
}

void PanelUpgrade::close() {
    panels::show(world(), gameObject().id(), false);
    flush();
}

void PanelUpgrade::OnOKClick() {
    flush();
    panels::show(world(), gameObject().id(), false);
}

void PanelUpgrade::OnNextClick() {
    flush();
    if (onMap()) {
        const eng::GameObject* mapObject = world().find("PanelLevelMap");
        // The map's own play takes over from here; cLevel and pickedLevel are left to it.
        if (PanelLevelMap* map = mapObject ? mapObject->get<PanelLevelMap>() : nullptr) map->play(map->selected);
        return;
    }
    eng::GameObject* fade = world().find("PanelFade");
    // Checked before the record is touched, so without a fade a won night does not advance cLevel.
    if (!fade) return;
    world().setActive(*fade, true);
    core::GameData& d = core::GameData::getInstance(world());
    // After winning night 4, cLevel and pickedLevel both become 5; after a loss cLevel stays and
    // the same night is picked again.
    if (d.isWin) d.cLevel += 1;
    // As the game-over panel's own way on: the reloaded start menu plays this night, not the first
    // night not yet won (they differ after replaying a night won before).
    if (d.cLevel >= 0 && d.cLevel < d.totalLevel) d.pickedLevel = d.cLevel;
    if (world().timeScale() == 0) world().setTimeScale(kRunningTimeScale);
    send(fade->id(), "returnTitle", eng::Value{kFadeBattleNow}, true);
    core::GameManager::getInstance(world()).hideBanner(false);
}

void PanelUpgrade::OnTitle() {
    flush();
    const eng::GameObject* fade = world().find("PanelFade");
    if (!fade) return;
    // Over the start menu game time stands still, and the fade would never darken.
    if (world().timeScale() == 0) world().setTimeScale(kRunningTimeScale);
    send(fade->id(), "returnTitle", eng::Value{kFadeStartMenu}, true);
}

void PanelUpgrade::OnBack() {
    if (panels::showing(world(), resetupgradestip)) closeresetUpgrades();
    else close();
}

// A hero never saved reads as "0_0_0", that is, no upgrades. Without a store the levels in the
// record stay as they are.
void PanelUpgrade::loadPrefs() {
    const plat::SettingsStore* s = store(world());
    if (!s) return;
    for (int i = 0; i < 5; ++i) processState(i, s->getString(core::GameData::heroStateKey(i), "0_0_0"));
}

void PanelUpgrade::processState(int no, const std::string& state) { core::GameManager::processState(world(), no, state); }

void PanelUpgrade::flush() {
    if (plat::SettingsStore* s = store(world())) s->flush();
}

eng::ObjectId PanelUpgrade::nextControl() const { return parentOf(world(), btnNEXT); }

eng::ObjectId PanelUpgrade::closeControl() const { return parentOf(world(), btnCLOSE); }

// Separates the campaign map from the battle scene, where the next control depends on the last
// result.
bool PanelUpgrade::onMap() const { return world().sceneName() == "LevelMenu"; }

}  // namespace ui
