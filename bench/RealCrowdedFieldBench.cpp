// One physics step of the crowded field built from the real battle scene (RealCrowdedField.h),
// against a bare b2World doing the same physics work: the same bodies made and removed, the same
// transforms set, the same queries with the same exact tests, recorded from the same field over the
// same steps (FieldRecording.h). Each repetition builds the field afresh, lets it run kWarmUpSteps
// so that the fight is on, then times kTimedSteps frames of exactly one physics step each.
#include <benchmark/benchmark.h>

#include "BareReplayField.h"
#include "FieldRecording.h"
#include "RealCrowdedField.h"
#include "engine/KindLists.h"
#include "engine/ObjectTable.h"
#include "engine/World.h"

namespace {

using bench::RealCrowdedField;
using bench::RealFieldSize;

constexpr int kWarmUpSteps = 200;  // 4 s of game time: the two crowds have met
constexpr int kTimedSteps = 250;   // 5 s of game time

void warmUp(RealCrowdedField& field) {
    for (int i = 0; i < kWarmUpSteps; ++i) field.step();
}

// One timed step, out of line so that a profiler can take the timed steps alone, without the
// warm-up's (tools/bench_model.py collects inside this function).
[[gnu::noinline]] void timedRealStep(RealCrowdedField& field) { field.step(); }

void timeRealSteps(benchmark::State& state, RealFieldSize size) {
    RealCrowdedField field(size);
    warmUp(field);
    eng::World& world = field.world();
    // The queries are counted as the bare side counts them (a vector append each: noise).
    std::vector<eng::PhysicsQuery> queries;
    world.physics().recordQueries(&queries);
    double bodies = 0;
    const long long before = world.stepCount();
    for (auto _ : state) {
        timedRealStep(field);
        bodies += static_cast<double>(world.physics().bodyCount());
    }
    world.physics().recordQueries(nullptr);
    const double steps = static_cast<double>(world.stepCount() - before);
    if (steps != static_cast<double>(state.iterations())) state.SkipWithError("a frame did not run exactly one step");
    state.counters["bodies"] = bodies / steps;
    state.counters["queries/step"] = static_cast<double>(queries.size()) / steps;
    state.counters["objects"] = static_cast<double>(field.objectCount());
    state.counters["zombies"] = field.zombiesOnField();
    state.counters["heroes"] = field.heroesOnField();
    // Times the kind lists ran out of room in scene order and were numbered afresh (~never).
    state.counters["renumberings"] = static_cast<double>(world.objectTable().kindLists().renumberings());
}

void BM_RealCrowdedFieldStep(benchmark::State& state) { timeRealSteps(state, RealFieldSize{}); }
BENCHMARK(BM_RealCrowdedFieldStep)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps)->Repetitions(5);

void timeBareSteps(benchmark::State& state, RealFieldSize size) {
    RealCrowdedField field(size);
    warmUp(field);
    const bench::FieldRecording rec = bench::FieldRecording::record(field, kTimedSteps);
    bench::BareReplayField bare(rec);
    double bodies = 0;
    for (auto _ : state) {
        if (!bare.step()) {
            state.SkipWithError("more iterations than recorded steps");
            break;
        }
        bodies += static_cast<double>(bare.bodyCount());
    }
    const double steps = static_cast<double>(kTimedSteps);
    state.counters["bodies"] = bodies / steps;
    state.counters["queries/step"] = static_cast<double>(bare.queries()) / steps;
    state.counters["hits/query"] =
        bare.queries() ? static_cast<double>(bare.hits()) / static_cast<double>(bare.queries()) : 0.0;
}

void BM_RealCrowdedFieldBareBox2dStep(benchmark::State& state) { timeBareSteps(state, RealFieldSize{}); }
BENCHMARK(BM_RealCrowdedFieldBareBox2dStep)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps)->Repetitions(5);

// The same field at 25, 50, 100, 200 and 400 units a side (zombies and heroes alike).
void BM_RealCrowdedFieldScaling(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    timeRealSteps(state, RealFieldSize{n, n});
}
BENCHMARK(BM_RealCrowdedFieldScaling)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTimedSteps)
    ->Repetitions(3)
    ->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400);

// The bare side of the same fields at 100 and 400 a side: how the physics work alone grows when a
// lane of fixed length holds four times the crowd (each blow's query meets four times the bodies).
void BM_RealCrowdedFieldBareScaling(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    timeBareSteps(state, RealFieldSize{n, n});
}
BENCHMARK(BM_RealCrowdedFieldBareScaling)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTimedSteps)
    ->Repetitions(3)
    ->Arg(100)->Arg(400);

}  // namespace
