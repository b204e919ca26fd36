// The record and the settings store through the real binary: what one run stores, the next run's
// hub loads, and the runner's view of both.
#include <gtest/gtest.h>

#include <string>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;

// Runs of the game on this test's own data folder (empty at the first run).
class CoreScriptRun : public gbtest::GameRunTest {
protected:
    // Joined to GB_SOURCE_DIR, so the fixture scene comes from the source tree while the run
    // itself keeps its data in the test's folder.
    static std::string scene() { return std::string(GB_SOURCE_DIR) + "/tests/fixtures/scenes/CoreHub.json"; }
};

// Two separate processes share one data folder. The second run sets nothing, so the levels it
// reports for hero 2 can only come from what the first run stored.
TEST_F(CoreScriptRun, StoredHeroStateReachesTheNextRunsRecord) {
    const GameRun first = run("get store hero2state\nset store hero2state \"3_1_0\"\nget store hero2state\n");
    ASSERT_EQ(first.status, 0) << first.err;
    // Only a get prints a line: three commands, two lines. The size is asserted because the checks
    // below index into the list.
    ASSERT_EQ(first.lines.size(), 2u);
    EXPECT_TRUE(first.lines[0].is_null()) << "an empty data folder holds nothing";
    EXPECT_EQ(first.lines[1], "3_1_0");

    const GameRun second = run("load " + scene() + "\nget GameData\n");
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_EQ(second.lines.size(), 1u);
    const auto& d = second.lines[0];
    // The stored text is split at its underscores, in the order health, damage, speed: "3_1_0"
    // becomes [3, 1, 0].
    EXPECT_EQ(d["hero2State"], nlohmann::json::array({3, 1, 0}));
    for (const char* other : {"hero0State", "hero1State", "hero3State", "hero4State"})
        EXPECT_EQ(d[other], nlohmann::json::array({0, 0, 0})) << other;
    EXPECT_EQ(d["nCrystal"], 0);
    // With nothing stored the hub puts 2 here; a record that no hub has filled still has 0, as the
    // next test shows.
    EXPECT_EQ(d["nSuperBox"], 2);
    EXPECT_EQ(d["levelPassed"], 0);
    EXPECT_EQ(d["isSoundOn"], 0);
    EXPECT_EQ(d["isSfxOn"], 0);
    EXPECT_EQ(d["isAds"], true);
    EXPECT_EQ(d["coin"], 0);
    EXPECT_EQ(d["timeScale"], 1.5);
    EXPECT_EQ(d["cLevel"], 0);
    // Counts the fields not checked by name above, so adding a field to the record or removing one
    // means changing this number too.
    EXPECT_EQ(d.size(), 39u) << "every field of the record: " << d.dump();
    EXPECT_EQ(second.err.find("Localization is needed"), std::string::npos) << second.err;
    EXPECT_EQ(second.err.find("cannot read language file"), std::string::npos) << second.err;
}

TEST_F(CoreScriptRun, StoreAndRecordSetters) {
    // The order matters: the store is set first, the record is read before a scene is loaded, and
    // the setters come after the load, which would otherwise fill the record over them.
    const GameRun r = run("set store isAds 1\nset store cystalnum 12\nget store cystalnum\n"
                      "get GameData\n"  // before any load: the record as constructed, no hub yet
                      "load " + scene() + "\n"
                      "set GameData.coin 55\nset GameData.hero1State [1,2,3]\nset GameData.isWin true\n"
                      "set GameData.timeScale 3\nget GameData\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0], 12);
    // The store already holds 12, but the record takes it over only when the hub loads.
    EXPECT_EQ(r.lines[1]["nCrystal"], 0);
    EXPECT_EQ(r.lines[1]["nSuperBox"], 0);
    const auto& d = r.lines[2];
    EXPECT_EQ(d["nCrystal"], 12);
    // The flag is the inverse of its key: a stored 1 turns adverts off, and a missing key leaves
    // them on.
    EXPECT_EQ(d["isAds"], false);
    EXPECT_EQ(d["coin"], 55);
    EXPECT_EQ(d["hero1State"], nlohmann::json::array({1, 2, 3}));
    EXPECT_EQ(d["isWin"], true);
    EXPECT_EQ(d["timeScale"], 3.0);
}

TEST_F(CoreScriptRun, WrongValuesAreScriptErrors) {
    // The reason is a fragment looked up in the error output, not the whole message.
    struct Case {
        std::string line;
        std::string reason;
    };
    // Several values sit just past a limit: 2147483648 is 2^31, one more than a 32-bit int holds,
    // and 7 and -1 lie on either side of the levels 0..6. 1e300 is finite as a double but far
    // beyond the range of a float.
    const Case cases[] = {
        {"set GameData.coin true", "coin takes a whole number"},
        {"set GameData.coin 1.5", "coin takes a whole number"},
        {"set GameData.isWin 1", "isWin takes true or false"},
        {"set GameData.hero0State [1,2]", "hero0State takes [health, damage, speed]"},
        {"set GameData.hero0State [1,2,\"x\"]", "hero0State takes"},
        {"set GameData.nope 1", "no field 'nope'"},
        {"set GameData.coin 2147483648", "coin takes a whole number"},
        {"set GameData.hero0State [7,0,0]", "hero0State takes levels 0..6"},
        {"set GameData.hero0State [0,-1,0]", "hero0State takes levels 0..6"},
        {"set GameData.timeScale 1e300", "timeScale takes a finite number"},
        {"set store k 1.5", "whole number or a \"string\""},
        {"set store k [1]", "whole number or a \"string\""},
        {"set store k true", "whole number or a \"string\""},
        {"get store", "expected get store KEY"},
    };
    for (const Case& c : cases) {
        const GameRun r = run("load " + scene() + "\n" + c.line + "\n");
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_NE(r.err.find("line 2: "), std::string::npos) << c.line << " gave: " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.line << " gave: " << r.err;
    }
}

}  // namespace
