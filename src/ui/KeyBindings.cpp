#include "ui/KeyBindings.h"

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
    const plat::Platform* platform = core::GameManager::configuredPlatform();
    apply(world(), platform ? KeyMap::load(platform->store, log()) : KeyMap{});
}

std::string KeyBindings::badgeText(int scancode) { return eng::KeyNames::displayName(scancode); }

void KeyBindings::apply(eng::World& world, const KeyMap& map) {
    const auto& actions = KeyMap::actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        eng::GameObject* widget = world.findByPath(actions[i].widget);
        if (!widget) continue;  // a scene without that control
        const int scancode = map.scancode(i);
        if (eng::UiShortcut* shortcut = widget->get<eng::UiShortcut>())
            shortcut->keys = {eng::KeyNames::fromScancode(scancode)};
        if (const eng::GameObject* badge = widget->child("key"))
            if (eng::UiText* label = badge->get<eng::UiText>()) label->setText(badgeText(scancode));
    }
}

}  // namespace ui
