/*
 * Defines the rebindable actions and decides which scancodes they may hold. An action is known by
 * its index in the table, and scancodes_ runs parallel to it, so both must keep the same length
 * and order. Loading starts from the defaults, lays the usable stored values over them, and then
 * settles clashes in two further passes.
 */
#include "ui/KeyMap.h"

#include <SDL_scancode.h>

#include <algorithm>

#include "engine/KeyNames.h"
#include "engine/LogChannel.h"
#include "platform/SettingsStore.h"

namespace ui {

const std::vector<KeyMap::Action>& KeyMap::actions() {
    static const std::vector<Action> list{
        {"hire1", "Icons/h1", "keyHire1", SDL_SCANCODE_1},
        {"hire2", "Icons/h2", "keyHire2", SDL_SCANCODE_2},
        {"hire3", "Icons/h3", "keyHire3", SDL_SCANCODE_3},
        {"hire4", "Icons/h4", "keyHire4", SDL_SCANCODE_4},
        {"hire5", "Icons/h5", "keyHire5", SDL_SCANCODE_5},
        {"squad", "Icons/s1", "keySquad", SDL_SCANCODE_Q},
        {"tank", "Icons/s2", "keyTank", SDL_SCANCODE_W},
        {"plane", "Icons/s3", "keyPlane", SDL_SCANCODE_E},
        {"menu", "PanelTopBar/mainbg/btnGameMenu", "keyMenu", SDL_SCANCODE_SPACE},
        {"speed", "PanelTopBar/mainbg/ToggleSpeed", "keySpeed", SDL_SCANCODE_F},
        {"music", "PanelTopBar/mainbg/ToggleMusic", "keyMusic", SDL_SCANCODE_M},
    };
    return list;
}

KeyMap::KeyMap() { resetToDefaults(); }

// Clearing first keeps one entry per action however often this runs; scancode() and set() rely on
// that length.
void KeyMap::resetToDefaults() {
    scancodes_.clear();
    for (const Action& a : actions()) scancodes_.push_back(a.defaultScancode);
}

bool KeyMap::reserved(int scancode, bool alt) {
    return alt || scancode == SDL_SCANCODE_ESCAPE || scancode == SDL_SCANCODE_F11;
}

// The action's own present key is skipped, so binding it again gives ok. `holder` is written only
// for taken.
KeyMap::Check KeyMap::check(std::size_t index, int scancode, bool alt, std::size_t* holder) const {
    if (!eng::KeyNames::valid(scancode) || eng::KeyNames::fromScancode(scancode).empty()) return Check::unknown;
    if (reserved(scancode, alt)) return Check::reserved;
    for (std::size_t i = 0; i < scancodes_.size(); ++i) {
        if (i == index || scancodes_[i] != scancode) continue;
        if (holder) *holder = i;
        return Check::taken;
    }
    return Check::ok;
}

KeyMap KeyMap::load(const plat::SettingsStore& store, const eng::LogChannel& log) {
    KeyMap map;
    const std::vector<Action>& list = actions();
    // Defaults first, so that a stored key is checked against what the others really hold.
    std::vector<bool> stored(list.size(), false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string key = storeKey(list[i]);
        if (!store.hasKey(key)) continue;
        const std::optional<int> v = store.getInt(key);
        if (!v || !eng::KeyNames::valid(*v) || eng::KeyNames::fromScancode(*v).empty() || reserved(*v, false)) {
            log.warning("settings: '" + key + "' is not a key that can be bound; using its default");
            continue;
        }
        // Clashes are not tested yet, so a stored swap survives: with hire1 on 2 and hire2 on 1,
        // testing here would set hire1 against hire2's default.
        map.scancodes_[i] = *v;
        stored[i] = true;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!stored[i]) continue;
        std::size_t holder = 0;
        if (map.check(i, map.scancodes_[i], false, &holder) != Check::taken) continue;
        log.warning("settings: '" + storeKey(list[i]) + "' holds the key of '" + storeKey(list[holder]) + "'; using its default");
        map.scancodes_[i] = list[i].defaultScancode;
    }
    // A fallback can land on a key that an action settled earlier holds. With hire1 stored as 2
    // and both hire2 and hire3 as K, hire2 falls back to 2, which hire1 already passed with, so
    // the whole map is reset.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (map.check(i, map.scancodes_[i], false) == Check::taken) {
            log.warning("settings: the stored keys clash; every key back to its default");
            map.resetToDefaults();
            break;
        }
    }
    return map;
}

// Defaults are written too, so after one save each action has a stored value and a later change to
// the table's defaults no longer reaches that store.
void KeyMap::save(plat::SettingsStore& store) const {
    const std::vector<Action>& list = actions();
    for (std::size_t i = 0; i < list.size(); ++i) store.setInt(storeKey(list[i]), scancodes_[i]);
    store.flush();
}

}  // namespace ui
