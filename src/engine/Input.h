#pragma once
// Input state of one frame. "Went down" flags belong to the frame in which the press arrived and
// are visible to that frame's physics steps and update.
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

    bool pointerWentDown() const { return pointerDown_; }
    // A pointer-down that no widget took: a tap on the field, at pointerWorld.
    bool worldTap() const { return worldTap_; }
    bool keyWentDown(const std::string& key) const { return keysDown_.count(key) != 0; }
    bool backKey() const { return keyWentDown("escape"); }
    // The window lost the keyboard focus this frame (the player switched to another program).
    bool focusLost() const { return focusLost_; }

    // Writers (the window, the headless runner, the UI).
    void beginFrame() {
        pointerDown_ = worldTap_ = focusLost_ = false;
        keysDown_.clear();
    }
    void pressPointer(Vec2 screen, Vec2 world) {
        pointerScreen = screen;
        pointerWorld = world;
        pointerDown_ = true;
        worldTap_ = true;
    }
    void takePointer() { worldTap_ = false; }  // a widget took this press
    void pressKey(std::string key) { keysDown_.insert(std::move(key)); }
    void loseFocus() { focusLost_ = true; }

private:
    bool pointerDown_ = false;
    bool worldTap_ = false;
    bool focusLost_ = false;
    std::unordered_set<std::string> keysDown_;
};

}  // namespace eng
