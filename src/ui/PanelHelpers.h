#pragma once
// What the pause menu, the settings panel and the tutorial do alike to the objects they hold by
// handle: show and hide them, label them, grey them, and the two ways out they share (a change of
// scene through the fade, clearing all progress). A handle that reads as none is skipped.
#include <string>

#include "engine/ObjectId.h"

namespace eng {
class UiToggle;
class World;
}

namespace ui::panels {

void show(eng::World& world, eng::ObjectId id, bool on);
// Whether the object is on screen (active, and so are its parents).
bool showing(const eng::World& world, eng::ObjectId id);
// The name of the object, "" for none.
std::string nameOf(const eng::World& world, eng::ObjectId id);
// Sets the first text label on or inside the object (inactive ones included).
void setLabel(const eng::World& world, eng::ObjectId id, const std::string& text);
// Greys a button (or toggle) and everything inside it: it takes no presses and no shortcut keys.
void setInteractable(const eng::World& world, eng::ObjectId id, bool on);
bool interactable(const eng::World& world, eng::ObjectId id);

// Activates the fade and sends it "returnTitle" with the fade code. The fade counts physics steps,
// so it only runs once the caller lets game time run.
// The toggle on the object; null for none.
eng::UiToggle* toggleOf(const eng::World& world, eng::ObjectId id);
// Shows `on` on the toggle without telling its handler: the change it stands for is already made.
void showToggle(const eng::World& world, eng::ObjectId toggle, bool on);
// The music and the effects mute toggles show the record's switches (on = muted).
void showMuteSwitches(const eng::World& world, eng::ObjectId music, eng::ObjectId effects);

// Shows the mute switch on the battle top bar's toggle of that name ("ToggleMusic", "ToggleSfx")
// without telling its handler: the change is already made.
void showTopBarToggle(const eng::World& world, const std::string& toggleName, bool on);

void requestFade(eng::World& world, eng::ObjectId panelFade, int code);

// Clears the player's progress: back to the first night with nothing won (stored at once, the
// store flushed, so that a restart keeps it cleared), the battle fields reset, every upgrade
// refunded; then the tutorial opens at its first page and the tip names the first night. Kept:
// crystals (the refund is added), support boxes, the mute switches. Game time is not touched.
void clearProgress(eng::World& world, eng::ObjectId panelTutor, eng::ObjectId panelTip);

}  // namespace ui::panels
