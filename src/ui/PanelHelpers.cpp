/*
 * Shared helpers that let panels work on objects by id, where an id that finds nothing makes the
 * call do nothing or return false, null or an empty string. Callers can therefore pass optional
 * references unchecked. The last two functions combine these helpers with messages, activating a
 * panel before sending to it.
 */
#include "ui/PanelHelpers.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/UiSelectable.h"
#include "engine/UiText.h"
#include "engine/UiToggle.h"
#include "engine/World.h"

namespace ui::panels {

namespace {

eng::UiSelectable* selectableOf(const eng::World& world, eng::ObjectId id) {
    const eng::GameObject* o = world.get(id);
    return o ? o->get<eng::UiSelectable>() : nullptr;
}

}  // namespace

void show(eng::World& world, eng::ObjectId id, bool on) {
    // Compares the object's own flag, not its parents': an object switched on under a hidden
    // parent counts as on here, though showing() returns false for it.
    if (eng::GameObject* o = world.get(id); o && o->activeSelf() != on) world.setActive(*o, on);
}

bool showing(const eng::World& world, eng::ObjectId id) {
    const eng::GameObject* o = world.get(id);
    return o && o->activeInHierarchy();
}

std::string nameOf(const eng::World& world, eng::ObjectId id) {
    const eng::GameObject* o = world.get(id);
    // The empty string matches none of the button names, so a press from a vanished object falls
    // through the callers' comparisons.
    return o ? o->name() : std::string{};
}

void setLabel(const eng::World& world, eng::ObjectId id, const std::string& text) {
    const eng::GameObject* o = world.get(id);
    if (eng::UiText* label = o ? o->getInChildren<eng::UiText>(true) : nullptr) label->setText(text);
}

void setInteractable(const eng::World& world, eng::ObjectId id, bool on) {
    if (eng::UiSelectable* s = selectableOf(world, id)) s->interactable = on;
}

bool interactable(const eng::World& world, eng::ObjectId id) {
    const eng::UiSelectable* s = selectableOf(world, id);
    return s && s->interactable;
}

eng::UiToggle* toggleOf(const eng::World& world, eng::ObjectId id) {
    const eng::GameObject* o = world.get(id);
    return o ? o->get<eng::UiToggle>() : nullptr;
}

void showToggle(const eng::World& world, eng::ObjectId toggle, bool on) {
    // A toggle already in the wanted state is left alone.
    if (eng::UiToggle* t = toggleOf(world, toggle); t && t->isOn != on) t->setIsOn(on, false);
}

void showMuteSwitches(const eng::World& world, eng::ObjectId music, eng::ObjectId effects) {
    const core::GameData& data = core::GameData::getInstance(world);
    // Only the value 1 counts as on; 0 and every other number show the switch as off.
    showToggle(world, music, data.isSoundOn == 1);
    showToggle(world, effects, data.isSfxOn == 1);
}

void showTopBarToggle(const eng::World& world, const std::string& toggleName, bool on) {
    const eng::GameObject* bar = world.findByPath("PanelTopBar");
    // The toggle is looked up by path below the bar, so a toggleName of "music" searches for
    // "mainbg/music".
    showToggle(world, eng::idOf(bar ? bar->child("mainbg/" + toggleName) : nullptr), on);
}

void requestFade(eng::World& world, eng::ObjectId panelFade, int code) {
    if (!world.exists(panelFade)) return;
    // Activation must come first: the fade's awake clears its flags and hides the cover, which
    // would cancel a fade already begun by the message.
    show(world, panelFade, true);
    world.send(panelFade, "returnTitle", eng::Value{code}, false);
}

void clearProgress(eng::World& world, eng::ObjectId panelTutor, eng::ObjectId panelTip) {
    core::GameData& data = core::GameData::getInstance(world);
    // Both level numbers are set to zero by hand before the record's own reset runs.
    data.cLevel = 0;
    data.levelPassed = 0;
    data.init();
    // The upgrades and the stored level are cleared only when a platform is configured; without
    // one just the record in memory changes.
    if (plat::Platform* platform = core::GameManager::configuredPlatform(world)) {
        data.ResetUpgrades();
        platform->store.setInt("levelPassed", 0);
        // Writes the store at once instead of leaving the wipe to the flush at the next scene
        // change.
        platform->store.flush();
    }
    // Each panel is optional and handled on its own, so a missing tutorial does not keep the tip
    // from showing its level.
    if (world.exists(panelTutor)) {
        show(world, panelTutor, true);
        world.send(panelTutor, "refresh", {}, false);
    }
    if (world.exists(panelTip)) {
        show(world, panelTip, true);
        world.send(panelTip, "showLevel", {}, false);
    }
}

}  // namespace ui::panels
