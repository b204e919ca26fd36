#pragma once
// The battle's rebindable keys: one physical key (an SDL scancode) per action, kept in the
// settings store under "key.ACTION" ("key.hire1" .. "key.hire5", "key.squad", "key.tank",
// "key.plane", "key.menu", "key.speed", "key.music"). Each action presses one widget of the battle
// scene, whose badge (a child "key" with a label), if any, shows the key.
//
// A stored value is checked where read: not a scancode SDL knows, a reserved key, or a key that an
// earlier action already holds gives one log line and the action's default (and when that default
// is taken too, every action goes back to its default).
//
// Reserved: Escape (the back key) and F11; and any key pressed with Alt held, as Alt+Enter and the
// like belong to the window.
#include <string>
#include <vector>

namespace eng {
class LogChannel;
}
namespace plat {
class SettingsStore;
}

namespace ui {

class KeyMap {
public:
    struct Action {
        std::string id;        // "hire1": the store key is "key.hire1"
        std::string widget;    // the path of the button or toggle it presses
        std::string labelKey;  // the language key of its name in the controls panel
        int defaultScancode;
    };
    static const std::vector<Action>& actions();
    static std::string storeKey(const Action& a) { return "key." + a.id; }

    enum class Check { ok, unknown, reserved, taken };
    // Whether `scancode` (pressed with Alt held or not) may become the key of action `index`; when
    // another action holds it, `holder` is that action's index.
    Check check(std::size_t index, int scancode, bool alt, std::size_t* holder = nullptr) const;
    static bool reserved(int scancode, bool alt);

    KeyMap();  // every action at its default
    // The bindings in the store; `log` gets a line for each bad value.
    static KeyMap load(const plat::SettingsStore& store, const eng::LogChannel& log);
    // Writes every binding to the store and flushes it.
    void save(plat::SettingsStore& store) const;

    int scancode(std::size_t index) const { return scancodes_.at(index); }
    void set(std::size_t index, int scancode) { scancodes_.at(index) = scancode; }
    void resetToDefaults();

private:
    std::vector<int> scancodes_;
};

}  // namespace ui
