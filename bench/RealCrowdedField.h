#pragma once
// The crowded field built from the real battle scene: the game as the app builds it (headless, the
// silent audio and off-screen back ends), "Game" loaded, endless mode started from the start menu
// (level code -2) with the wave generator held back, and then zombies and heroes cloned through the
// battle's own createZombie and createHero, spread along the lane, their hit points raised so that
// the crowd stays. Everything the game runs is there: rig parts, sprites, animators, blows,
// projectiles and debris, the scene's resting templates and UI.
#include <memory>
#include <string>
#include <vector>

#include "engine/Physics.h"

namespace app {
class GameApp;
}
namespace eng {
class WindowBackend;
class World;
}

namespace bench {

struct RealFieldSize {
    int zombies = 150;  // the endless mode's limit
    int heroes = 120;   // the last night's population cap
};

class RealCrowdedField {
public:
    // Zombie kinds cloned in turn (template kinds of the wave generator); the exploder is left
    // out because it blows itself up. Hero kinds in turn: every hire number of the unit table.
    static constexpr int kZombieKinds[] = {1, 2, 3, 4, 5, 7};
    static constexpr int kHeroKinds[] = {1, 2, 3, 4, 5};
    // Hit points every clone is given: no blow of a few minutes takes them down.
    static constexpr float kCrowdHp = 1.0e7f;

    // `windowed`: the app runs as the window build does (mixer audio, window log echo) and draws
    // every frame into a window of the default placement (1280x720, centred) opened as the game
    // opens its own; else headless.
    explicit RealCrowdedField(RealFieldSize size, bool windowed = false);
    ~RealCrowdedField();
    RealCrowdedField(const RealCrowdedField&) = delete;
    RealCrowdedField& operator=(const RealCrowdedField&) = delete;

    eng::World& world();
    app::GameApp& game() { return *game_; }
    // The window drawn in; null when headless.
    eng::WindowBackend* window() { return window_.get(); }

    // One frame of exactly one physics step (0.02 s of game time at the battle's time scale).
    void step();
    // Units (zombies and heroes) on the field now, by tag.
    int zombiesOnField() const;
    int heroesOnField() const;
    std::size_t objectCount() const;

private:
    std::string dataDir_;
    std::unique_ptr<app::GameApp> game_;
    std::unique_ptr<eng::WindowBackend> window_;  // goes after the game, whose UI textures are its renderer's
};

}  // namespace bench
