// The order of one frame, as game code and systems see it: a marker system in every phase and a
// behaviour that notes its hooks write one shared sequence.
#include <memory>

#include "EngineFixture.h"
#include "engine/FramePhase.h"
#include "engine/SceneDocument.h"
#include "engine/WorldSystem.h"

using namespace fixture;

namespace {

// Joins one phase and notes "[phase]" (or "[phase label]") whenever it runs.
class PhaseMark : public eng::WorldSystem {
public:
    PhaseMark(eng::FramePhase phase, std::string label = {}) : phase_(phase), label_(std::move(label)) {}
    eng::FramePhaseSet phases() const override { return {phase_}; }
    void processInput(eng::World&) override { note(); }
    void step(eng::World&) override { note(); }
    void lateUpdate(eng::World&, double) override { note(); }
    void render(eng::World&) override { note(); }
    void sceneLoaded(eng::World&) override { note(); }

private:
    void note() const {
        // Appended piece by piece: GCC 12 reports a false -Wrestrict on the one-expression form.
        std::string mark = "[";
        mark += eng::framePhaseName(phase_);
        if (!label_.empty()) mark.append(" ").append(label_);
        mark += "]";
        events().push_back(mark);
    }
    eng::FramePhase phase_;
    std::string label_;
};

// Notes its hooks; a routine ticks every step. With `leave` set, its first update removes the
// object "other" and asks for the scene to be loaded again.
class HookNoter : public eng::Behaviour {
public:
    bool leave = false;
    static void describe(eng::ClassBuilder<HookNoter>& c) { c.field("leave", &HookNoter::leave); }
    void note(const std::string& what) { events().push_back(gameObject().name() + ":" + what); }
    void awake() override { note("awake"); }
    void start() override {
        note("start");
        startRoutine("tick", tick());
    }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override {
        note("update");
        if (!std::exchange(leave, false)) return;
        world().remove(world().find("other")->id());
        world().loadScene(world().sceneDocument()->file);
    }
    void onTriggerEnter(const eng::Contact&) override { note("trigger"); }
    void onDestroy() override { note("onDestroy"); }
    eng::Routine tick() {
        for (;;) {
            note("routine");
            co_await eng::wait(eng::kStepSeconds);
        }
    }
};

}  // namespace

TEST_F(EngineTest, OneFrameRunsItsPhasesAndHooksInTheirOrder) {
    reg.add<HookNoter>("HookNoter");
    // Two marks in the ui phase: within a phase, the order the systems were added.
    std::vector<std::unique_ptr<PhaseMark>> marks;
    for (int i = 0; i < eng::kFramePhaseCount; ++i) marks.push_back(std::make_unique<PhaseMark>(static_cast<eng::FramePhase>(i)));
    marks.push_back(std::make_unique<PhaseMark>(eng::FramePhase::ui, "second"));
    for (auto& m : marks) world->addSystem(m.get());

    // "self" is a trigger overlapping "wall": one trigger entry in the first step. "other" follows
    // "self" in scene order.
    loadJson(R"({"objects": [
      {"name": "self", "components": [{"type": "Collider", "size": [1, 1], "trigger": true}, {"type": "HookNoter", "leave": true}]},
      {"name": "other", "components": [{"type": "HookNoter"}]},
      {"name": "wall", "components": [{"type": "Collider", "size": [1, 1]}]}
    ]})");
    EXPECT_EQ(events(), (std::vector<std::string>{"self:awake", "other:awake", "[sceneLoaded]"}));

    events().clear();
    world->frame(2 * eng::kStepSeconds);  // two physics steps
    const std::vector<std::string> expected{
        "[input]",
        // Starts before the steps, in scene order; a routine runs at once up to its first wait.
        "self:start", "self:routine", "other:start", "other:routine",
        // Step 1: fixed updates, animation, the world step's contacts, the routines due.
        "self:fixedUpdate", "other:fixedUpdate", "[animation]", "self:trigger", "self:routine", "other:routine",
        // Step 2: the trigger was entered once.
        "self:fixedUpdate", "other:fixedUpdate", "[animation]", "self:routine", "other:routine",
        // The frame's update; self's removes other (marked: no more hooks) and asks for a load.
        "self:update",
        "[services]", "[camera]", "[ui]", "[ui second]", "[audio]",
        "[render]",
        "other:onDestroy",  // removals leave after the frame is drawn
        // The scene switch, last: the new scene is built, the old one leaves, the new one wakes.
        "self:onDestroy", "self:awake", "other:awake", "[sceneLoaded]",
    };
    EXPECT_EQ(events(), expected);
}
