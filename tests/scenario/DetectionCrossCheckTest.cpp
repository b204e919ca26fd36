// The whole self-running battle with every look answered by the sorted sides asked of the box
// query as well: ten minutes of waves, hires, deaths, clones and ghosts must not find one look on
// which the two differ.
#include <gtest/gtest.h>

#include <string>

#include "combat/UnitIndex.h"
#include "core/GameData.h"
#include "engine/World.h"
#include "scenario/SeededBattle.h"

TEST(DetectionCrossCheck, TheTestModeBattleFindsTheSameTargetsAsTheBoxQuery) {
    gbtest::SeededBattle battle("crosscheck");
    combat::UnitIndex& index = battle.game().unitIndex();
    index.crossCheck = true;
    battle.playTo(600.0);

    const combat::UnitIndex::Counts& n = index.counts();
    EXPECT_EQ(n.mismatched, 0);
    EXPECT_GT(n.answered, 10000) << "the battle looks through the index";
    EXPECT_LT(n.declined * 100, n.answered) << "the box query answers only the rare look";
    EXPECT_GT(core::GameData::getInstance(battle.world()).enemyKilled, 100) << "a battle with its deaths and clones";
}
