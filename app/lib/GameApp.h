#pragma once
// Everything one run of the game is made of, wired together: the log, the random source, the
// registries of behaviours and components, the world. main() and the scenario tests both build one.
#include <memory>
#include <optional>
#include <string>

#include "engine/AnimationSystem.h"
#include "engine/BehaviourRegistry.h"
#include "engine/ComponentTypes.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace eng {
class AudioSystem;
}  // namespace eng

namespace app {

struct Options {
    bool headless = false;
    std::string script;              // file or "-" for standard input
    std::optional<unsigned> seed;
    std::string dataDir;             // empty: the user's data folder
    bool testMode = false;
    int width = 1280, height = 720;  // screenshot size
};

class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();

    // Runs the headless script; returns the exit status.
    int runScript();

    eng::World& world() { return *world_; }
    eng::Log& log() { return log_; }
    const Options& options() const { return options_; }
    eng::AudioSystem& audio() { return *audio_; }

    // The folder holding scenes, sprites, sounds and language tables.
    static std::string assetsDir();

private:
    Options options_;
    eng::Log log_;
    eng::Random random_;
    eng::BehaviourRegistry behaviours_;
    eng::ComponentTypes components_;
    std::unique_ptr<eng::AudioSystem> audio_;  // silent in headless runs
    std::unique_ptr<eng::AnimationSystem> animation_;  // before the world: it outlives it
    std::unique_ptr<eng::World> world_;
};

}  // namespace app
