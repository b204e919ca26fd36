#pragma once
// Gives the battle scene's widgets the keys the player chose (KeyMap, from the settings store):
// at the scene's start and whenever it is told "refresh" (the controls panel, after a change).
// Each action's widget gets the key's name as its one shortcut key, and its badge label (a child
// "key"), where it has one, the key's name for the player.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"

namespace eng {
class World;
}

namespace ui {

class KeyMap;

class KeyBindings : public eng::Behaviour {
public:
    static constexpr const char* className = "KeyBindings";

    static void describe(eng::ClassBuilder<KeyBindings>& c) { c.message("refresh", &KeyBindings::refresh); }

    void start() override { refresh(); }
    // Reads the bindings from the store (the defaults without one) and applies them.
    void refresh();

    static void apply(eng::World& world, const KeyMap& map);
    // A key's name as a badge shows it, in three letters at most: "Q", "1", a sign for Space,
    // Return, Tab, Shift and the arrows, else the name's first three letters ("F11", "Hom").
    static std::string badgeText(int scancode);
};

}  // namespace ui
