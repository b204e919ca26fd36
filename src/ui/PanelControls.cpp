/*
 * Lets the player rebind keys on a working copy, map_, read afresh at each opening. `capturing`
 * drives the panel: a Change click sets it to an action's index, update then waits for a key, and
 * take either refuses that key or binds it and ends the capture. Accepted keys and resets go
 * through store, which saves the copy before the scene's widgets are updated. The same index
 * serves the action table, map_ and the rows.
 */
#include "ui/PanelControls.h"

#include "core/GameManager.h"
#include "core/Localization.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyNames.h"
#include "engine/World.h"
#include "platform/Platform.h"
#include "ui/KeyBindings.h"
#include "ui/PanelHelpers.h"

namespace ui {

namespace {

using core::Localization;

plat::SettingsStore* settingsStore(const eng::World& world) {
    plat::Platform* platform = core::GameManager::configuredPlatform(world);
    return platform ? &platform->store : nullptr;
}

}  // namespace

// Gives an empty id when the holder or the row is absent, which lets refreshView skip actions the
// layout does not show.
eng::ObjectId PanelControls::row(std::size_t index) const {
    const eng::GameObject* holder = world().get(rows);
    const eng::GameObject* r = holder ? holder->child("row_" + KeyMap::actions().at(index).id) : nullptr;
    return r ? r->id() : eng::ObjectId{};
}

std::string PanelControls::actionName(std::size_t index) const {
    return Localization::Get(world(), KeyMap::actions().at(index).labelKey);
}

void PanelControls::start() { core::Localization::follow(*this, &PanelControls::refreshView); }

void PanelControls::onEnable() {
    const plat::SettingsStore* s = settingsStore(world());
    // Reading again drops what an earlier opening left in map_. `capturing` is cleared before
    // refreshView because it decides whether a row shows its key or the prompt.
    map_ = s ? KeyMap::load(*s, log()) : KeyMap{};
    capturing = -1;
    refreshView();
    setStatus("");
}

void PanelControls::refreshView() {
    const eng::World& w = world();
    panels::setLabel(w, txtTitle, Localization::Get(world(), "controls"));
    panels::setLabel(w, btnReset, Localization::Get(world(), "btnResetKeys"));
    panels::setLabel(w, btnClose, Localization::Get(world(), "btnClose"));
    for (std::size_t i = 0; i < KeyMap::actions().size(); ++i) {
        const eng::GameObject* r = w.get(row(i));
        if (!r) continue;
        if (const eng::GameObject* name = r->child("name")) panels::setLabel(w, name->id(), actionName(i));
        if (const eng::GameObject* key = r->child("key"))
            panels::setLabel(w, key->id(),
                             static_cast<int>(i) == capturing ? Localization::Get(world(), "pressAKey") : eng::KeyNames::displayName(map_.scancode(i)));
        if (const eng::GameObject* change = r->child("btnChange")) panels::setLabel(w, change->id(), Localization::Get(world(), "btnChangeKey"));
    }
}

void PanelControls::setStatus(const std::string& text) { panels::setLabel(world(), txtStatus, text); }

void PanelControls::update() {
    if (capturing < 0) return;
    // Escape must not reach take: check would answer reserved and the capture would go on instead
    // of ending.
    const auto& key = input().lastKey();
    // The back key ends a capture through OnBack.
    if (!key || key->name == "escape") return;
    take(*key);
}

// Runs only during a capture, as `capturing` is used as an index. Each refusal returns with it
// still set, so the next key press is tried for the same action; pressing the action's present key
// counts as ok.
void PanelControls::take(const eng::Input::KeyPress& key) {
    const auto index = static_cast<std::size_t>(capturing);
    const std::string keyName = eng::KeyNames::displayName(key.scancode);
    std::size_t holder = 0;
    switch (map_.check(index, key.scancode, key.alt, &holder)) {
        case KeyMap::Check::unknown:
            setStatus(Localization::Get(world(), "keyUnknown"));
            return;
        case KeyMap::Check::reserved:
            setStatus(Localization::Get(world(), key.alt ? "keyReservedAlt" : "keyReserved", {keyName}));
            return;
        case KeyMap::Check::taken:
            setStatus(Localization::Get(world(), "keyTaken", {keyName, actionName(holder)}));
            return;
        case KeyMap::Check::ok:
            break;
    }
    map_.set(index, key.scancode);
    // Cleared before refreshView so that the row shows the new key and not the prompt; the status
    // line uses the copy in `index`.
    capturing = -1;
    store();
    refreshView();
    setStatus(Localization::Get(world(), "keyBound", {actionName(index), keyName}));
}

// The save comes first because KeyBindings::refresh reads the keys back from the store and would
// otherwise apply the old ones. Without that object the working copy is applied directly.
void PanelControls::store() {
    if (plat::SettingsStore* s = settingsStore(world())) map_.save(*s);
    if (world().exists(keyBindings)) send(keyBindings, "refresh", {}, false);
    else KeyBindings::apply(world(), map_);
}

void PanelControls::OnClick(eng::ObjectId g) {
    const std::string name = panels::nameOf(world(), g);
    if (name == "btnChange") {
        const eng::GameObject* button = world().get(g);
        // The Change buttons share one name, so the parent row tells them apart: "row_tank" gives
        // index 6. A click on another row during a capture moves the capture there.
        const std::string rowName = button ? panels::nameOf(world(), button->parent()) : "";
        for (std::size_t i = 0; i < KeyMap::actions().size(); ++i) {
            if (rowName != "row_" + KeyMap::actions()[i].id) continue;
            capturing = static_cast<int>(i);
            refreshView();
            setStatus(Localization::Get(world(), "keyCapture", {actionName(i)}));
        }
    } else if (name == "btnReset") {
        // Also ends a running capture, so the next key pressed is not bound on top of the
        // defaults.
        map_.resetToDefaults();
        capturing = -1;
        store();
        refreshView();
        setStatus(Localization::Get(world(), "keysReset"));
    } else if (name == "btnClose") {
        capturing = -1;
        panels::show(world(), gameObject().id(), false);
    }
}

void PanelControls::OnBack() {
    if (capturing < 0) {
        panels::show(world(), gameObject().id(), false);
        return;
    }
    // The index is kept before `capturing` is cleared, as the message still names the action. map_
    // is not changed during a capture, so the key shown is the one held before it.
    const auto index = static_cast<std::size_t>(capturing);
    capturing = -1;
    refreshView();
    setStatus(Localization::Get(world(), "keyCaptureCancelled", {actionName(index), eng::KeyNames::displayName(map_.scancode(index))}));
}

}  // namespace ui
