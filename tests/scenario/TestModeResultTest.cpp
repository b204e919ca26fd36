// The ten-minute self-running battle with a fixed seed ends exactly as it always has: the same
// kills, the same heroes fallen, the same winner at the same second. Work on the speed of the
// battle (dispatch, detection, physics) must leave every one of these as it stands.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using gbtest::runGame;
using nlohmann::json;

TEST(TestModeResult, TheSeededTenMinuteBattleEndsTheSameWay) {
    constexpr int kSeconds = 600;
    std::string script = "load Game\n";
    for (int t = 1; t <= kSeconds; ++t) script += "seconds 1\nget GameData\n";
    const GameRun r = runGame(script, "--headless --test-mode --script - --seed 11");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), static_cast<std::size_t>(kSeconds)) << r.err;

    int wonAt = 0, lostAt = 0;
    for (int t = 1; t <= kSeconds; ++t) {
        const json& d = r.lines[static_cast<std::size_t>(t - 1)];
        if (!wonAt && d["isWin"].get<bool>()) wonAt = t;
        if (!lostAt && d["isFail"].get<bool>()) lostAt = t;
    }
    const json& last = r.lines.back();
    const json& atWin = r.lines.at(static_cast<std::size_t>(wonAt > 0 ? wonAt - 1 : 0));
    EXPECT_EQ(wonAt, 133) << "the gate falls in the 133rd second";
    EXPECT_EQ(lostAt, 0) << "the house stands";
    EXPECT_EQ(atWin["enemyKilled"], 136);
    EXPECT_EQ(atWin["heroDied"], 11);
    // After the win nothing more is fought: the heroes walk off the field.
    EXPECT_EQ(last["enemyKilled"], 136);
    EXPECT_EQ(last["heroDied"], 11);
    EXPECT_EQ(last["timeelaspe"], kSeconds);
}

}  // namespace
