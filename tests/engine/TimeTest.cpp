// Game time: routines wait in whole physics steps that follow the time scale; the frame clamp; the
// random source.
#include "engine/EngineFixture.h"
#include "engine/Random.h"

using namespace fixture;

// Pins game time down by the world's step and frame counters. A wait is measured by loading a
// one-object scene, noting the step count, then running frames until the behaviour's resumedAt is
// no longer negative. With a step of 0.02 s, the end must fall on a whole step counted from that
// note. The random test needs no world and compares two sources drawn in lockstep.
TEST_F(EngineTest, WaitsAreWholeStepsOfGameTime) {
    struct Case {
        float seconds;
        long long steps;
    };
    for (Case c : {Case{0.2f, 10}, Case{0.3f, 15}, Case{1.0f, 50}, Case{5.0f, 250}, Case{0.001f, 1}}) {
        loadJson(R"({"objects": [{"name": "w", "components": [{"type": "Waiter", "seconds": )" + std::to_string(c.seconds) + "}]}]}");
        const long long from = world->stepCount();
        while (beh<Waiter>("w").resumedAt < 0) frame();
        EXPECT_NEAR(beh<Waiter>("w").resumedAt, static_cast<double>(from + c.steps) * eng::kStepSeconds, 1e-9) << c.seconds;
        // 0.001 s is less than a step, yet a wait takes at least one, hence the floor of 1 here.
        EXPECT_EQ(eng::stepsFor(c.seconds) < 1 ? 1 : eng::stepsFor(c.seconds), c.steps);
    }
}

TEST_F(EngineTest, AWaitEndsAtTheSameGameTimeAtAnySpeedAndStandsStillAtZero) {
    std::vector<double> ends;
    for (double scale : {1.0, 1.5, 3.0}) {
        loadJson(R"({"objects": [{"name": "w", "components": [{"type": "Waiter", "seconds": 0.3}]}]})");
        world->setTimeScale(scale);
        const long long from = world->stepCount();
        int frames = 0;
        while (beh<Waiter>("w").resumedAt < 0) {
            frame();
            ++frames;
        }
        ends.push_back(beh<Waiter>("w").resumedAt - static_cast<double>(from) * eng::kStepSeconds);
        // At scale 1, 0.3 s at 60 frames a second is 18 frames, so the limit is 20.
        EXPECT_LE(frames, static_cast<int>(0.3 / scale * 60) + 2) << "higher speed, fewer frames";
    }
    EXPECT_DOUBLE_EQ(ends[0], ends[1]);
    EXPECT_DOUBLE_EQ(ends[1], ends[2]);

    loadJson(R"({"objects": [{"name": "w", "components": [{"type": "Waiter", "seconds": 0.02}]}]})");
    world->setTimeScale(0);
    const long long before = world->stepCount();
    // The wait is a single step long, so one step anywhere in these 120 frames could end it.
    frame(120);
    EXPECT_EQ(world->stepCount(), before);
    EXPECT_LT(beh<Waiter>("w").resumedAt, 0);
    EXPECT_EQ(world->frameCount() > 120, true) << "frames go on at time scale 0";
}

TEST_F(EngineTest, RoutinesStopByNameAndWithTheirObject) {
    loadJson(R"({"objects": [{"name": "w", "components": [{"type": "Waiter", "seconds": 0.02}]}]})");
    steps(5);
    auto& w = beh<Waiter>("w");
    EXPECT_TRUE(w.isRoutineRunning("wait"));
    const int loops = w.loops;
    w.stopRoutine("wait");
    steps(5);
    EXPECT_EQ(w.loops, loops);
    EXPECT_FALSE(w.isRoutineRunning("wait"));

    w.startRoutine("wait", w.run());
    steps(2);
    EXPECT_GT(w.loops, loops);
    obj("w").setActive(false);
    EXPECT_FALSE(w.isRoutineRunning("wait")) << "deactivation stops routines";
}

TEST_F(EngineTest, FrameClampDropsTheBacklogOfAStall) {
    loadJson(R"({"objects": []})");
    // Five seconds would be 250 steps of 0.02 s.
    world->frame(5.0);  // a five-second stall
    EXPECT_EQ(world->stepCount(), eng::WorldConfig{}.maxStepsPerFrame);
    world->frame(1.0 / 60);
    // 1/60 s is shorter than a step, so at most one more is due; a kept backlog would run on here.
    EXPECT_LE(world->stepCount(), eng::WorldConfig{}.maxStepsPerFrame + 1);
}

TEST(RandomTest, IntegerRangesExcludeTheTopAndFloatRangesIncludeBothEnds) {
    eng::Random a(42), b(42);
    bool sawLo = false, sawTop = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = a.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLo |= v == 0;
        sawTop |= v == 2;
        EXPECT_EQ(v, b.range(0, 3)) << "the same seed gives the same draws";
        const float f = a.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        // b must draw here too, or its stream would fall behind a's and the next integers would
        // differ.
        b.range(-1.0f, 1.0f);
    }
    EXPECT_TRUE(sawLo && sawTop);
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_FLOAT_EQ(a.range(2.0f, 2.0f), 2.0f);
}
