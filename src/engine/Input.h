#pragma once
// Input state of one frame. "Went down" flags belong to the frame in which the press arrived and
// are visible to that frame's physics steps and update.
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/Math.h"

namespace eng {

class Input {
public:
    // Pointer in screen pixels of the reference resolution (1280x720, y down) and in world units.
    Vec2 pointerScreen;
    Vec2 pointerWorld;
    bool pointerHeld = false;
    // Whether pointerScreen is where a mouse rests over the output (moved there, not yet gone
    // out of the window): what the UI shows as hovered. Headless runs have no such pointer.
    bool pointerOver = false;

    // The last key that went down in this frame: its name, its physical key (an SDL scancode; 0
    // when unknown) and whether Alt was held.
    struct KeyPress {
        std::string name;
        int scancode = 0;
        bool alt = false;
    };

    bool pointerWentDown() const { return pointerDown_; }
    // A pointer-down that no widget took: a tap on the field, at pointerWorld.
    bool worldTap() const { return worldTap_; }
    bool keyWentDown(const std::string& key) const { return keysDown_.count(key) != 0; }
    bool backKey() const { return keyWentDown("escape"); }
    // The window lost the keyboard focus this frame (the player switched to another program).
    bool focusLost() const { return focusLost_; }
    const std::optional<KeyPress>& lastKey() const { return lastKey_; }
    // Every key that went down in this frame, by name (a recorder reads them all).
    const std::unordered_set<std::string>& keysDown() const { return keysDown_; }

    // Writers (the window, the headless runner, the UI).
    void beginFrame() {
        pointerDown_ = worldTap_ = focusLost_ = false;
        keysDown_.clear();
        lastKey_.reset();
    }
    void pressPointer(Vec2 screen, Vec2 world) {
        pointerScreen = screen;
        pointerWorld = world;
        pointerDown_ = true;
        worldTap_ = true;
    }
    void takePointer() { worldTap_ = false; }  // a widget took this press
    void pressKey(std::string key, int scancode = 0, bool alt = false) {
        keysDown_.insert(key);
        lastKey_ = KeyPress{std::move(key), scancode, alt};
    }
    void loseFocus() { focusLost_ = true; }

private:
    bool pointerDown_ = false;
    bool worldTap_ = false;
    bool focusLost_ = false;
    std::unordered_set<std::string> keysDown_;
    std::optional<KeyPress> lastKey_;
};

}  // namespace eng
