#pragma once
// The names the Input gives keys, and the physical keys (SDL scancodes) behind them. A name is the
// key's SDL name in lower case ("1", "q", "space", "left shift"); the keypad's digits read as the
// digits. A scancode names the key's place on the keyboard, whatever the layout: stored bindings
// use it, and the name it stands for under the current layout is what the Input reports.
#include <string>

namespace eng {

class KeyNames {
public:
    // The name of the key with this SDL keycode, or "" when it has none.
    static std::string fromKeycode(int sdlKeycode);
    // The name the Input reports for the key at this scancode (under the current layout; with no
    // keyboard set up, as on a US layout), or "" for a scancode out of range or without a key.
    static std::string fromScancode(int scancode);
    // The scancode of the key that has this name, or 0 (unknown) when none has.
    static int scancodeOf(const std::string& name);
    // The key's name for the player to read ("Q", "Space", "Left Shift"), "" when it has none.
    static std::string displayName(int scancode);
    // Whether the scancode is one SDL knows (1 .. 511).
    static bool valid(int scancode);
};

}  // namespace eng
