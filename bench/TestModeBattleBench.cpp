// A whole battle: the real game, headless, loading the battle scene in the self-running test mode
// and playing ten minutes of game time in 1/60 s frames at the battle speed of 1.5, as
// `gatebreaker --headless --test-mode` does with `load Game` and `seconds 600`. Everything the game
// does is in it: waves, hires, detection, animation, blows, projectiles, debris and blood, clones
// made and removed, the win. Not drawn (headless runs draw only for screenshots).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/GameData.h"
#include "engine/ScriptRunner.h"
#include "engine/World.h"
#include "lib/GameApp.h"

namespace {

constexpr double kBattleSeconds = 600.0;

void BM_TestModeBattleTenMinutes(benchmark::State& state) {
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("gb-bench-battle-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dataDir);
    long long frames = 0;
    std::size_t mostObjects = 0;
    int kills = 0, fallen = 0;
    double wonAt = 0;
    for (auto _ : state) {
        app::Options o;
        o.headless = true;
        o.testMode = true;
        o.seed = 11;
        o.dataDir = dataDir;
        app::GameApp game(o);
        eng::World& world = game.world();
        game.log().setEcho(false);
        world.loadSceneNow("Game");
        world.frame(eng::ScriptRunner::kFrameSeconds);
        frames = 1;
        while (world.gameTime() < kBattleSeconds) {
            world.frame(eng::ScriptRunner::kFrameSeconds);
            ++frames;
            if (frames % 600 == 0) {
                std::size_t n = 0;
                world.forEach([&n](eng::GameObject&) { ++n; });
                mostObjects = std::max(mostObjects, n);
            }
            if (wonAt == 0 && core::GameData::getInstance(world).isWin) wonAt = world.gameTime();
        }
        const core::GameData& d = core::GameData::getInstance(world);
        kills = d.enemyKilled;
        fallen = d.heroDied;
    }
    std::filesystem::remove_all(dataDir);
    // Game seconds per wall-clock second of the timed loop: how many times real time the battle runs.
    state.counters["xRealTime"] = benchmark::Counter(kBattleSeconds, benchmark::Counter::kIsRate);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["objects(max)"] = static_cast<double>(mostObjects);
    state.counters["kills"] = kills;
    state.counters["heroesFallen"] = fallen;
    state.counters["wonAt(s)"] = wonAt;
}

BENCHMARK(BM_TestModeBattleTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
