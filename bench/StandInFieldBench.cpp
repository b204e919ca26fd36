// Stand-ins, not the game: one bare object per unit with a bench behaviour of its own (no rig
// parts, sprites, animator or blows, none of the scene's resting objects), for the engine's own
// per-object cost on a field of known shape. The game's field is in RealCrowdedFieldBench.cpp.
// One physics step of a crowded field: the endless mode's limit of 150 zombies against 120 heroes,
// each a kinematic body with its box collider walking every step and looking ahead every 10
// (heroes) or 15 (zombies) steps, with 40 projectiles and debris pieces in flight. Measured in the
// engine's world (one frame of exactly one step: transforms to bodies, the Box2D step, bodies to
// transforms, contacts, fixed updates and routines) and in a bare Box2D world doing the same work.
#include <benchmark/benchmark.h>

#include "BareCrowdedField.h"
#include "BenchFlyer.h"
#include "BenchUnit.h"
#include "CrowdedField.h"
#include "engine/BehaviourRegistry.h"
#include "engine/ComponentTypes.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace {

using bench::CrowdedField;

// Steps run before timing, so that the bodies in flight are spread over their flights.
constexpr int kWarmUpSteps = 200;

void setCounters(benchmark::State& state, const CrowdedField& field, long long detections, long long steps) {
    state.counters["bodies"] = static_cast<double>(field.units.size() + field.flyers.size());
    state.counters["detections/step"] = static_cast<double>(detections) / static_cast<double>(steps);
}

void BM_StandInFieldEngineStep(benchmark::State& state) {
    const CrowdedField field = CrowdedField::make();
    eng::BehaviourRegistry reg;
    reg.add<bench::BenchUnit>("BenchUnit");
    reg.add<bench::BenchFlyer>("BenchFlyer");
    eng::ComponentTypes types;
    eng::registerPhysicsComponents(types);
    eng::Log log;
    log.setEcho(false);
    eng::Random rnd(1);
    eng::World world(reg, types, log, rnd, {});
    world.setTimeScale(1.0);
    world.loadSceneNow(field.writeScene());
    for (int i = 0; i < kWarmUpSteps; ++i) world.frame(eng::kStepSeconds);
    const long long stepsBefore = world.stepCount();
    for (auto _ : state) world.frame(eng::kStepSeconds);
    long long detections = 0;
    world.forEach([&](eng::GameObject& o) {
        if (auto* u = o.get<bench::BenchUnit>()) detections += u->detections;
    });
    setCounters(state, field, detections, world.stepCount());
    if (world.stepCount() - stepsBefore != static_cast<long long>(state.iterations()))
        state.SkipWithError("a frame did not run exactly one physics step");
}
BENCHMARK(BM_StandInFieldEngineStep)->Unit(benchmark::kMicrosecond);

void BM_StandInFieldBareBox2dStep(benchmark::State& state) {
    const CrowdedField field = CrowdedField::make();
    bench::BareCrowdedField bare(field);
    for (int i = 0; i < kWarmUpSteps; ++i) bare.step();
    long long steps = kWarmUpSteps;
    for (auto _ : state) {
        bare.step();
        ++steps;
    }
    setCounters(state, field, bare.detections(), steps);
}
BENCHMARK(BM_StandInFieldBareBox2dStep)->Unit(benchmark::kMicrosecond);

}  // namespace
