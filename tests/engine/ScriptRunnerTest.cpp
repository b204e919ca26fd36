// The runner in-process: exact step counts, the time-scale-0 guard, argument splitting.
#include <sstream>

#include "engine/EngineFixture.h"
#include "engine/ScriptRunner.h"

using namespace fixture;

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
    EXPECT_EQ(eng::ScriptRunner::split("send  tip  say \"two words [x\"\t"), (V{"send", "tip", "say", "\"two words [x\""}));
    EXPECT_EQ(eng::ScriptRunner::split("   "), V{});
}
