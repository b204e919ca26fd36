// The whole self-running battle with every look answered by the sorted sides asked of the box
// query as well: ten minutes of waves, hires, deaths, clones and ghosts must not find one look on
// which the two differ.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "combat/UnitIndex.h"
#include "core/GameData.h"
#include "engine/ScriptRunner.h"
#include "engine/World.h"
#include "lib/GameApp.h"

TEST(DetectionCrossCheck, TheTestModeBattleFindsTheSameTargetsAsTheBoxQuery) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("gb-crosscheck-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
    {
        app::Options o;
        o.headless = true;
        o.testMode = true;
        o.seed = 11;
        o.dataDir = dataDir.string();
        app::GameApp game(o);
        game.log().setEcho(false);
        combat::UnitIndex& index = game.unitIndex();
        index.crossCheck = true;
        eng::World& world = game.world();
        world.loadSceneNow("Game");
        while (world.gameTime() < 600.0) world.frame(eng::ScriptRunner::kFrameSeconds);

        const combat::UnitIndex::Counts& n = index.counts();
        EXPECT_EQ(n.mismatched, 0);
        EXPECT_GT(n.answered, 10000) << "the battle looks through the index";
        EXPECT_LT(n.declined * 100, n.answered) << "the box query answers only the rare look";
        EXPECT_GT(core::GameData::getInstance(world).enemyKilled, 100) << "a battle with its deaths and clones";
    }
    std::filesystem::remove_all(dataDir);
}
