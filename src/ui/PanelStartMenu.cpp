/*
 * Opens the battle scene with game time stopped, works out from the record's progress which level
 * and extra buttons to offer, and starts the battle. start settles cLevel first, then either
 * leaves the menu up or goes straight to continueLevel or EndlessLevel. Both set the battle speed,
 * hide the menu and end in startBattle, which wakes the wave generator. The choice travels in the
 * shared record's cLevel, which the labels, the tutorial test and the tip read, so it must be set
 * before them. refreshView repeats the progress part when the record has changed.
 */
#include "ui/PanelStartMenu.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Localization.h"
#include "core/MuteSwitch.h"
#include "engine/GameObject.h"
#include "engine/UiText.h"
#include "engine/UiToggle.h"
#include "engine/World.h"
#include "ui/PanelFade.h"
#include "ui/PanelHelpers.h"

namespace ui {

namespace {

// The wave generator is found by its class name, so that the menu needs nothing of it but that.
eng::Behaviour* waveGenerator(const eng::World& world) {
    const eng::GameObject* enemy = world.find("enemy");
    if (!enemy) return nullptr;
    // Null when "enemy" is absent or carries no such behaviour; startBattle then enables nothing
    // and still redraws the top bar.
    for (eng::Behaviour* b : enemy->getAll<eng::Behaviour>())
        if (b->classInfo().name == "LevelGenerator") return b;
    return nullptr;
}

}  // namespace

void PanelStartMenu::start() {
    core::GameManager::getInstance(world());  // the stored progress is in the record from here on
    core::GameData& data = core::GameData::getInstance(world());
    // Stops time even in a scene that starts at once; continueLevel or EndlessLevel then sets the
    // battle speed over it.
    world().setTimeScale(0);

    // Levels count from 0, so the number passed is also the index of the next one. With totalLevel
    // 10, levelPassed 3 offers level 3, and levelPassed 10 is held at 9, the last.
    data.cLevel = data.levelPassed < data.totalLevel ? data.levelPassed : data.totalLevel - 1;
    // These two tests only ever switch a flag on; refreshView is the one that can take an unlock
    // back.
    if (!EndlessUnlocked && data.levelPassed >= data.totalLevel) EndlessUnlocked = true;
    if (!UpgradeShopUnlocked && data.levelPassed > 0) UpgradeShopUnlocked = true;
    // A night the player chose (on the map, or the same night again by a retry) is played instead,
    // when the scene was loaded to start at once and the night is open to this player.
    const int picked = data.pickedLevel;
    // Cleared as soon as it is read, whether or not it is used, so a pick counts for one scene
    // load only.
    data.pickedLevel = core::GameData::kNoPick;
    const bool startNow = PanelFade::returnType(world()) == 3;
    const bool pickEndless = startNow && picked == kEndlessLevel && EndlessUnlocked;
    // Endless mode's code, -2, fails the lower bound here, which is why it has its own test above.
    // With levelPassed 3 and totalLevel 10, picks 0 to 3 are taken; a pick of 4 is refused and
    // cLevel keeps the default of 3.
    if (startNow && picked >= 0 && picked <= data.levelPassed && picked < data.totalLevel) data.cLevel = picked;
    // Must come before the immediate start below, which already uses panelTutor and panelTip.
    findMissingPanels();
    setLabels();
    core::Localization::follow(*this, &PanelStartMenu::setLabels);

    if (startNow) {
        if (pickEndless)
            EndlessLevel();
        else
            continueLevel();
    }

    if (EndlessUnlocked) offer(btnEndless, lockEndless);
    if (UpgradeShopUnlocked) offer(btnUpgradeShop, lockUpgradeShop);

    if (const plat::Platform* platform = core::GameManager::configuredPlatform(world())) {
        // A stored 1 means muted and a missing entry reads as 0, so a toggle is only switched on
        // here, never off.
        if (platform->store.getInt("sound", 0) == 1)
            if (eng::UiToggle* t = panels::toggleOf(world(), tglMusic)) t->setIsOn(true, false);
        if (platform->store.getInt("sfx", 0) == 1)
            if (eng::UiToggle* t = panels::toggleOf(world(), tglSFX)) t->setIsOn(true, false);
    }
}

void PanelStartMenu::refreshView() {
    core::GameData& data = core::GameData::getInstance(world());
    // While the menu shows no battle has started, so the night on offer may change with the progress.
    if (gameObject().activeInHierarchy())
        data.cLevel = data.levelPassed < data.totalLevel ? data.levelPassed : data.totalLevel - 1;
    // Assigned outright, so a clear withdraws the offers too: at levelPassed 0 the shop flag turns
    // false and offer brings its locked look back.
    EndlessUnlocked = data.levelPassed >= data.totalLevel;
    UpgradeShopUnlocked = data.levelPassed > 0;
    setLabels();
    offer(btnEndless, lockEndless, EndlessUnlocked);
    offer(btnUpgradeShop, lockUpgradeShop, UpgradeShopUnlocked);
}

void PanelStartMenu::OnBack() {}

void PanelStartMenu::setLabels() {
    const core::GameData& data = core::GameData::getInstance(world());
    // The key is built from the level code, so cLevel 2 looks up "levelname2"; the resulting name
    // is then also inserted into the play button's text.
    const std::string levelName = core::Localization::Get(world(), "levelname" + std::to_string(data.cLevel));
    setLabel(btnPlay, core::Localization::Get(world(), "btnPlayNight", {levelName}));
    setLabel(txtLevel, levelName);
    setLabel(btnEndless, core::Localization::Get(world(), "btnEndless"));
    setLabel(btnUpgradeShop, core::Localization::Get(world(), "btnUpgradeShop"));
    setLabel(lockEndless, core::Localization::Get(world(), "btnEndless"));
    setLabel(lockUpgradeShop, core::Localization::Get(world(), "btnUpgradeShop"));
    // The locked looks say how they unlock.
    for (const auto& [look, key] : {std::pair{lockEndless, "lockEndlessHint"}, std::pair{lockUpgradeShop, "lockUpgradeHint"}})
        if (const eng::GameObject* o = world().get(look))
            if (const eng::GameObject* hint = o->child("hint")) setLabel(hint->id(), core::Localization::Get(world(), key));
}

void PanelStartMenu::update() {
    panels::showMuteSwitches(world(), tglMusic, tglSFX);
}

void PanelStartMenu::OnClick(eng::ObjectId g) {
    const eng::GameObject* o = world().get(g);
    if (!o) return;
    const std::string& name = o->name();
    if (name == "btnPlay") continueLevel();
    else if (name == "btnEndless") EndlessLevel();
    else if (name == "btnUpgradeShop") UpgradeShop();
    else if (name == "btnSettings") Settings();
}

void PanelStartMenu::OnToggle(eng::ObjectId toggle) {
    const eng::UiToggle* t = panels::toggleOf(world(), toggle);
    if (!t) return;
    // Compared by id, not by name as in the settings panel, so these toggles' own object names do
    // not matter; the top bar's names are given explicitly.
    if (toggle == tglMusic) {
        core::MuteSwitch::setMusic(world(), t->isOn, "bgmusic");
        panels::showTopBarToggle(world(), "ToggleMusic", t->isOn);
    } else if (toggle == tglSFX) {
        core::MuteSwitch::setEffects(world(), t->isOn);
        panels::showTopBarToggle(world(), "ToggleSfx", t->isOn);
    }
}

void PanelStartMenu::continueLevel() {
    // Speed and hiding come before the tutorial opens. Its refresh saves the running 1.5 in the
    // record before stopping time, and saves nothing if time is still at 0; its play resumes time
    // only once the start menu no longer shows.
    world().setTimeScale(kBattleTimeScale);
    show(gameObject().id(), false);
    // The tutorial starts at its first page and stops time, also when it was opened before in this
    // scene (from the settings panel) and left on another page.
    if (core::GameData::getInstance(world()).cLevel == 0 && world().exists(panelTutor)) {
        show(panelTutor, true);
        send(panelTutor, "refresh", {}, false);
    }
    if (world().exists(panelTip)) {
        show(panelTip, true);
        send(panelTip, "showLevel");
    }
    startBattle();
}

void PanelStartMenu::EndlessLevel() {
    world().setTimeScale(kBattleTimeScale);
    show(gameObject().id(), false);
    // Set before startBattle, so that the generator and the top bar wake to a record that already
    // says endless.
    core::GameData::getInstance(world()).cLevel = kEndlessLevel;
    startBattle();
}

void PanelStartMenu::UpgradeShop() {
    if (world().exists(panelUpgrade)) {
        show(panelUpgrade, true);
        send(panelUpgrade, "refreshView", {}, false);
    }
    // Both controls are set on every opening, whatever state an earlier use of the shop left them
    // in.
    show(btnUpgradeCLOSE, true);
    show(btnUpgradeNext, false);
}

void PanelStartMenu::Settings() {
    if (!world().exists(panelSettings)) return;
    show(panelSettings, true);
    send(panelSettings, "refreshView", {}, false);
}

void PanelStartMenu::findMissingPanels() {
    // A reference set in the scene wins over the lookup by name. If nothing is found the field
    // stays null, and its users skip it.
    const auto fill = [this](eng::ObjectId& field, const char* name) {
        if (field) return;
        if (const eng::GameObject* o = world().findByPath(name)) field = o->id();
    };
    fill(panelTutor, "PanelTutor");
    fill(panelTip, "PanelTip");
    fill(panelUpgrade, "PanelUpgrade");
    fill(btnUpgradeNext, "btnUpgradeNext");
    fill(btnUpgradeCLOSE, "btnUpgradeCLOSE");
    fill(panelSettings, "PanelSettings");
}

// The last step of both ways to start, run once cLevel and the time scale are settled.
void PanelStartMenu::startBattle() {
    if (eng::Behaviour* generator = waveGenerator(world())) generator->setEnabled(true);
    if (const eng::GameObject* bar = world().find("PanelTopBar")) send(bar->id(), "refreshView", {}, false);
}

// Passes over an absent object or one without a text, so callers need no test for optional labels
// such as txtLevel.
void PanelStartMenu::setLabel(eng::ObjectId button, const std::string& text) {
    const eng::GameObject* o = world().get(button);
    if (eng::UiText* label = o ? o->getInChildren<eng::UiText>(true) : nullptr) label->setText(text);
}

void PanelStartMenu::offer(eng::ObjectId button, eng::ObjectId lockLook, bool on) {
    eng::GameObject* b = world().get(button);
    // Touches the button only when its state really changes; the locked look is always set to the
    // opposite.
    if (b && b->activeSelf() != on) world().setActive(*b, on);
    show(lockLook, !on);
}

void PanelStartMenu::show(eng::ObjectId id, bool on) {
    if (eng::GameObject* o = world().get(id)) world().setActive(*o, on);
}

}  // namespace ui
