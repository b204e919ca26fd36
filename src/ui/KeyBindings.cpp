/*
 * Carries key bindings from the settings store to the widgets of the loaded scene. A refresh
 * builds a new KeyMap, and apply walks the action table, finding each widget by path and writing
 * its shortcut and its badge from the same scancode. No map is kept between refreshes, so a change
 * must be in the store before refresh is called, or be handed to apply directly.
 */
#include "ui/KeyBindings.h"

#include <map>

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/KeyNames.h"
#include "engine/UiShortcut.h"
#include "engine/UiText.h"
#include "engine/World.h"
#include "platform/Platform.h"
#include "ui/KeyMap.h"

namespace ui {

void KeyBindings::refresh() {
    const plat::Platform* platform = core::GameManager::configuredPlatform(world());
    apply(world(), platform ? KeyMap::load(platform->store, log()) : KeyMap{});
}

std::string KeyBindings::badgeText(int scancode) {
    static const std::map<std::string, std::string> signs{
        {"Space", "\u2423"},      {"Return", "\u21b5"},    {"Tab", "\u21e5"},     {"Left Shift", "\u21e7"},
        {"Right Shift", "\u21e7"}, {"Left", "\u2190"},      {"Up", "\u2191"},      {"Right", "\u2192"},
        {"Down", "\u2193"},       {"Backspace", "\u232b"},
    };
    const std::string name = eng::KeyNames::displayName(scancode);
    if (const auto it = signs.find(name); it != signs.end()) return it->second;
    // Names are ASCII but for a few layouts' letters: cut at a character's start.
    std::size_t cut = 0;
    // Each pass takes one lead byte and then its UTF-8 continuation bytes (10xxxxxx), so a
    // two-byte letter counts once: "Home" gives "Hom", and a shorter name comes back whole.
    for (int chars = 0; cut < name.size() && chars < 3; ++chars)
        do ++cut;
        while (cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80);
    return name.substr(0, cut);
}

void KeyBindings::apply(eng::World& world, const KeyMap& map) {
    const auto& actions = KeyMap::actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        eng::GameObject* widget = world.findByPath(actions[i].widget);
        if (!widget) continue;  // a scene without that control
        const int scancode = map.scancode(i);
        // The one-element list replaces the shortcut's earlier keys, so the old key stops pressing
        // this widget.
        if (eng::UiShortcut* shortcut = widget->get<eng::UiShortcut>())
            shortcut->keys = {eng::KeyNames::fromScancode(scancode)};
        if (const eng::GameObject* badge = widget->child("key"))
            if (eng::UiText* label = badge->get<eng::UiText>()) label->setText(badgeText(scancode));
    }
}

}  // namespace ui
