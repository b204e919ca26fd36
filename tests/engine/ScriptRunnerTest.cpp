// The runner in-process: exact step counts, the time-scale-0 guard, argument splitting.
#include <sstream>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/Random.h"
#include "engine/ScriptRunner.h"

using namespace fixture;

// Drives a script runner on the fixture's world and measures it by the world's own step counter,
// then checks the line splitter and the random source's seeding by themselves. The scene is loaded
// before the counter is first read, so only the commands under test count. With a step of 0.02 s,
// 0.3 s of game time is 15 steps at each time scale tried.
TEST_F(EngineTest, RunnerStepsExactlyAndRefusesToHangAtTimeScaleZero) {
    std::ostringstream out, err;
    eng::ScriptRunner runner(*world, out, err);
    runner.runLine("load Lifecycle");
    const long long s0 = world->stepCount();
    for (double scale : {1.0, 1.5, 3.0}) {
        world->setTimeScale(scale);
        const long long before = world->stepCount();
        runner.runLine("steps 7");
        EXPECT_EQ(world->stepCount(), before + 7) << scale;
        runner.runLine("seconds 0.3");
        EXPECT_EQ(world->stepCount(), before + 7 + 15) << scale;
    }
    // Three scales at 7 + 15 = 22 steps each make 66.
    EXPECT_EQ(world->stepCount(), s0 + 66);
    world->setTimeScale(0);
    EXPECT_THROW(runner.runLine("steps 1"), eng::ScriptError);
    EXPECT_THROW(runner.runLine("seconds 1"), eng::ScriptError);
    runner.runLine("frames 3");  // frames still run
}

TEST(ScriptRunnerSplit, KeepsJsonAndOverridesWhole) {
    using V = std::vector<std::string>;
    EXPECT_EQ(eng::ScriptRunner::split("load Game gate:Gate.gate_hp=[5, 5, 5] a.active=false"),
              (V{"load", "Game", "gate:Gate.gate_hp=[5, 5, 5]", "a.active=false"}));
    // The bracket inside the quotes opens no list, and neither the double spaces nor the trailing
    // tab yield an empty word.
    EXPECT_EQ(eng::ScriptRunner::split("send  tip  say \"two words [x\"\t"), (V{"send", "tip", "say", "\"two words [x\""}));
    EXPECT_EQ(eng::ScriptRunner::split("   "), V{});
}

TEST(RandomSeed, EverySixtyFourBitSeedIsItsOwnAndNarrowOnesSeedAsBefore) {
    auto draws = [](auto seedIt) {
        eng::Random r;
        seedIt(r);
        std::vector<int> d;
        for (int i = 0; i < 8; ++i) d.push_back(r.range(0, 1 << 30));
        return d;
    };
    const auto narrow = draws([](eng::Random& r) { r.seed(5); });
    EXPECT_EQ(draws([](eng::Random& r) { r.seedWide(5); }), narrow) << "a seed below 2^32 runs as it always did";
    EXPECT_NE(draws([](eng::Random& r) { r.seedWide((1ull << 32) + 5); }), narrow) << "the high half is not dropped";
    // Both seeds have 5 as their low half, so only the high halves, 2 and 1, can set the draws
    // apart.
    EXPECT_NE(draws([](eng::Random& r) { r.seedWide((1ull << 33) + 5); }), draws([](eng::Random& r) { r.seedWide((1ull << 32) + 5); }));
}
