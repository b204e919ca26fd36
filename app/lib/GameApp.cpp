#include "GameApp.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include <unistd.h>

#include "DemoMover.h"
#include "engine/AudioSource.h"
#include "engine/AudioSystem.h"
#include "engine/MixerBackend.h"
#include "engine/SilentBackend.h"
#include "engine/ScriptRunner.h"

namespace app {

namespace fs = std::filesystem;

std::string GameApp::assetsDir() {
    if (const char* env = std::getenv("GATEBREAKER_ASSETS"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const fs::path& p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
            if (fs::is_directory(p / "scenes")) return p.string();
    }
    return std::string(GB_SOURCE_DIR) + "/assets";
}

GameApp::GameApp(Options options) : options_(std::move(options)) {
    random_.seed(options_.seed ? *options_.seed : std::random_device{}());
    eng::registerPhysicsComponents(components_);
    eng::registerSpriteComponents(components_);
    behaviours_.add<DemoMover>("DemoMover");

    eng::WorldConfig cfg;
    cfg.sceneDirs = {assetsDir() + "/scenes"};
    cfg.backgroundLoadsWait = options_.headless;
    world_ = std::make_unique<eng::World>(behaviours_, components_, log_, random_, cfg);

    // Animation: controllers read once from assets/anim and shared; animators advance once per
    // physics step, so they follow the time scale.
    animation_ = std::make_unique<eng::AnimationSystem>(assetsDir() + "/anim");
    eng::registerAnimationComponents(components_, *animation_);
    world_->addSystem(animation_.get());

    // Audio: the mixer for the window (silent, with one log line, when no device opens); silent
    // in headless runs, which keep the same playing state.
    eng::registerAudioComponents(components_);
    audio_ = std::make_unique<eng::AudioSystem>(
        options_.headless ? std::make_unique<eng::SilentBackend>() : eng::openMixerOrSilent(log_), assetsDir(), log_);
    world_->addSystem(audio_.get());
}

GameApp::~GameApp() = default;

int GameApp::runScript() {
    eng::ScriptRunner runner(*world_, std::cout, std::cerr);
    if (options_.script == "-") return runner.run(std::cin);
    std::ifstream in(options_.script);
    if (!in) {
        std::cerr << "cannot read script '" << options_.script << "'\n";
        return 2;
    }
    return runner.run(in);
}

}  // namespace app
