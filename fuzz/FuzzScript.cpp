// Whole scripts through the headless runner, as `gatebreaker --headless --script` reads them: the
// runner's own commands and the input commands, on a real world with the engine's components, the
// demo behaviours and the scenes of assets/scenes and tests/fixtures/scenes. A bad line is status
// 2 (ScriptError is caught by the runner itself); any exception escaping run() is a finding, as it
// would end the game with an abort. The counts a line may ask for are lowered so that one input
// stays short; the checks are the game's.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/BehaviourRegistry.h"
#include "engine/ComponentTypes.h"
#include "engine/InputCommands.h"
#include "engine/InputText.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ScriptRunner.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "lib/DemoMover.h"
#include "lib/DemoPanel.h"

namespace {

struct Registries {
    eng::BehaviourRegistry behaviours;
    eng::ComponentTypes components;
    Registries() {
        eng::registerPhysicsComponents(components);
        eng::registerSpriteComponents(components);
        eng::registerUiComponents(components);
        behaviours.add<app::DemoMover>("DemoMover");
        behaviours.add<app::DemoPanel>("DemoPanel");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Registries registries;
    const std::string root = GB_SOURCE_DIR;
    eng::Log log;
    log.setEcho(false);
    eng::Random random;
    eng::WorldConfig cfg;
    cfg.sceneDirs = {root + "/assets/scenes", root + "/tests/fixtures/scenes"};
    cfg.backgroundLoadsWait = true;
    eng::UiSystem ui(log, root + "/assets/sprites", {root + "/assets/fonts"});
    eng::World world(registries.behaviours, registries.components, log, random, cfg);
    world.addSystem(&ui);
    std::ostringstream out, err;
    eng::ScriptRunner runner(world, out, err);
    eng::ScriptRunner::Limits limits;
    limits.frames = 120;
    limits.steps = 200;
    limits.seconds = 4;
    runner.setLimits(limits);
    // A whole input runs at most this many frames and steps however many lines ask for them.
    runner.setStopCheck([&world] { return world.frameCount() > 2000 || world.stepCount() > 4000; });
    eng::addInputCommands(runner, ui, {});
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const int status = runner.run(in);
    if (status != 0 && status != 2) __builtin_trap();
    // A refusal is one line.
    const std::string e = err.str();
    if (status == 2 && (e.empty() || e.find('\n') != e.size() - 1 || e.size() > eng::InputText::kLine + 8)) __builtin_trap();
    return 0;
}
