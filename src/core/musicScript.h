#pragma once
// The game's one persistent sound object ("music"): it owns every audio player of the game. The
// hub (GameManager) decides what to play and keeps the bookkeeping; this behaviour makes the
// players, trims the pile of one-shot players in the background and answers the back key
// (Escape): in the menu scene "LevelMenu" it sets the normal speed and loads the title screen;
// in any other scene it sends "OnBack" to the topmost open panel that handles it, which closes
// itself (or, for the battle's top bar, opens the pause menu). "Topmost" is the last such active
// object in scene order, which is the one drawn on top.
//
// The first "music" object of the run becomes the shared instance and moves to every later scene;
// the copies that later scenes bring remove themselves when they start.
#include <memory>
#include <vector>

#include "engine/AudioSourceRef.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace eng {
class AudioClip;
class AudioSource;
class GameObject;
class World;
}  // namespace eng

namespace core {

class musicScript : public eng::Behaviour {
public:
    static constexpr const char* className = "musicScript";

    // The object that carried the first musicScript of the game in `world` (kept in its session);
    // none at start.
    static eng::ObjectId& instance(const eng::World& world);
    // One-shot players made by PlayAudioClip, oldest first. Entries may already read as none.
    std::vector<eng::AudioSourceRef> asgroups;

    // More one-shot players than this are trimmed by kTrimCount at once.
    static constexpr std::size_t kMaxOneShots = 30;
    static constexpr std::size_t kTrimCount = 15;
    static constexpr double kRecycleSeconds = 0.1;  // game time between trims (follows the time scale)
    // The most one-shot players a trim leaves: a crowd plays more than kTrimCount per trim, and the
    // pile would grow for the whole battle. Four times the mixer's 64 channels, which is all that
    // can sound at once; what goes beyond it is the oldest, which the newest already drown out.
    static constexpr std::size_t kMaxHeld = 256;
    static constexpr double kBackKeyTimeScale = 1.5;  // the game's normal speed

    // The message the back key sends to the topmost panel that handles it.
    static constexpr const char* kBackMessage = "OnBack";

    static void describe(eng::ClassBuilder<musicScript>& c);

    void start() override;
    void update() override;

    // Plays `clip` (none: plays nothing and returns none). A looping request restarts the first
    // player on this object or its children that holds a clip of the same name; anything else gets
    // a new player at volume 0.5 (distances 1..50, linear roll-off). One-shot players join asgroups.
    eng::AudioSourceRef PlayAudioClip(std::shared_ptr<const eng::AudioClip> clip, bool isloop);

    // The audio players of `object` and its active descendants, depth-first, each object's players
    // oldest first. Pointers are good for the current call only.
    static std::vector<eng::AudioSource*> playersOf(const eng::GameObject& object);
    // The last active object in scene order with a behaviour that handles "OnBack"; null for none.
    static eng::GameObject* topmostBackHandler(const eng::World& world);

private:
    eng::Routine recycle();
};

}  // namespace core
