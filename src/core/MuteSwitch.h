#pragma once
// The two mute switches, set the same way by every toggle that shows them (the title screen, the
// start menu, the settings panel, the battle's top bar): the record, what plays now, and the
// settings store (written here, saved with the next change of scene or at exit). On mutes.
#include <string>

namespace eng {
class World;
}  // namespace eng

namespace core {

class MuteSwitch {
public:
    // Music ("sound"): muting stops the background music; unmuting asks the hub for `music`, not
    // forced, so a piece already playing goes on.
    static void setMusic(eng::World& world, bool muted, const std::string& music);
    // Effects ("sfx"): muting stops every tracked effect.
    static void setEffects(eng::World& world, bool muted);
};

}  // namespace core
