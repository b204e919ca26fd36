#pragma once
// The self-running test-mode battle of seed 11, built in this process as the app builds it, for the
// checks that watch every step of it from inside: a data folder of its own (removed afterwards), the
// game headless with its log quiet; the test sets up what it watches, then plays it to a game time.
#include <memory>
#include <string>

#include "engine/ScriptRunner.h"
#include "engine/World.h"
#include "lib/GameApp.h"
#include "support/ScratchDir.h"

namespace gbtest {

class SeededBattle {
public:
    // `name` labels the data folder (see ScratchDir).
    explicit SeededBattle(const std::string& name) : dataDir_(name) {
        app::Options o;
        o.headless = true;
        o.testMode = true;
        o.seed = 11;
        o.dataDir = dataDir_.path().string();
        game_ = std::make_unique<app::GameApp>(o);
        game_->log().setEcho(false);
    }
    SeededBattle(const SeededBattle&) = delete;
    SeededBattle& operator=(const SeededBattle&) = delete;

    app::GameApp& game() { return *game_; }
    eng::World& world() { return game_->world(); }

    // Loads the battle scene and plays whole headless frames until `gameSeconds` of game time.
    void playTo(double gameSeconds) {
        eng::World& w = world();
        w.loadSceneNow("Game");
        while (w.gameTime() < gameSeconds) w.frame(eng::ScriptRunner::kFrameSeconds);
    }

private:
    ScratchDir dataDir_;  // first, so that it goes after the game
    std::unique_ptr<app::GameApp> game_;
};

}  // namespace gbtest
