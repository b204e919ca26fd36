// The first night played to its end through the real binary, as a player who does no more than
// hire heroes whenever the coins allow would play it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "support/GameRun.h"

// From an empty data folder: play level 0 and press the blade and the pistol hero's keys every two
// seconds of game time for five minutes. A key on an icon that cannot be afforded or is cooling
// down does nothing, as a touch would not. The heroes must break the gate, and the first win of a
// level pays 7 crystals and stores the level passed.
TEST(Level0Win, HiringAsCoinsAllowWinsTheWholeBattle) {
    // The back key closes the first night's tutorial.
    std::string script = "load Game\nclick btnPlay\nkey escape\n";
    for (int i = 0; i < 150; ++i) script += "key 1\nkey 2\nseconds 2\n";
    script += "get GameData\nget store levelPassed\nget store cystalnum\n";
    const gbtest::GameRun r = gbtest::runGame(script, "--headless --script - --seed 5");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << r.err;

    const nlohmann::json& record = r.lines[0];
    EXPECT_EQ(record["cLevel"], 0);
    EXPECT_EQ(record["isWin"], true) << record.dump();
    EXPECT_EQ(record["isFail"], false);
    EXPECT_EQ(record["levelPassed"], 1);
    EXPECT_EQ(record["nCrystal"], 7) << "a first win";
    EXPECT_GT(record["heroBuild"].get<int>(), 0);
    EXPECT_GT(record["enemyKilled"].get<int>(), 0);
    EXPECT_EQ(r.lines[1], 1) << "the level passed is stored";
    EXPECT_EQ(r.lines[2], 7) << "the crystals are stored";

    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) EXPECT_NE(line.rfind("error:", 0), 0u) << line;
}
