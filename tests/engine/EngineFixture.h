#pragma once
// A small world for engine tests, with fixture behaviours that record what happens to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BehaviourRegistry.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "support/ScratchDir.h"

namespace fixture {

// Every fixture behaviour appends "<object>:<event>" here.
inline std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

class Recorder : public eng::Behaviour {
public:
    int lastInt = 0;
    float lastFloat = 0;
    std::string lastText;
    int pings = 0;
    int triggers = 0, collisions = 0;
    eng::ObjectId lastOther;
    eng::ObjectId target;  // a reference set by scene files
    std::string label;

    static void describe(eng::ClassBuilder<Recorder>& c) {
        c.field("label", &Recorder::label);
        c.field("target", &Recorder::target);
        c.state("lastInt", &Recorder::lastInt);
        c.state("pings", &Recorder::pings);
        c.message("ping", &Recorder::ping);
        c.message("hurt", &Recorder::hurt);
        c.message("scale", &Recorder::scale);
        c.message("say", &Recorder::say);
    }
    void note(const std::string& what) { events().push_back(gameObject().name() + ":" + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void start() override { note("start tag=" + gameObject().tag()); }
    void onDestroy() override { note("onDestroy"); }
    void onTriggerEnter(const eng::Contact& c) override {
        ++triggers;
        lastOther = c.other;
    }
    void onCollisionEnter(const eng::Contact& c) override {
        ++collisions;
        lastOther = c.other;
    }
    void ping() {
        ++pings;
        note("ping");
    }
    void hurt(int v) { lastInt = v; }
    void scale(float v) { lastFloat = v; }
    void say(const std::string& s) { lastText = s; }
};

// Waits `seconds` of game time in a routine and records the game time at which it resumed.
class Waiter : public eng::Behaviour {
public:
    float seconds = 0.2f;
    double resumedAt = -1;
    int loops = 0;

    static void describe(eng::ClassBuilder<Waiter>& c) {
        c.field("seconds", &Waiter::seconds);
        c.state("loops", &Waiter::loops);
    }
    void start() override { startRoutine("wait", run()); }
    eng::Routine run() {
        for (;;) {
            co_await eng::wait(seconds);
            if (resumedAt < 0) resumedAt = world().gameTime();
            ++loops;
        }
    }
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        events().clear();
        reg.add<Recorder>("Recorder");
        reg.add<Waiter>("Waiter");
        eng::registerPhysicsComponents(types);
        eng::registerSpriteComponents(types);
        log.setEcho(false);
        log.setCapture(true);
        world = std::make_unique<eng::World>(reg, types, log, rnd, eng::WorldConfig{{scenesDir()}});
    }
    static std::string scenesDir() { return std::string(GB_SOURCE_DIR) + "/tests/fixtures/scenes"; }

    // Loads a scene given as JSON text, written to `name`.json in the test's own folder.
    void loadJson(const std::string& json, const std::string& name = "Inline") {
        world->loadSceneNow(scratch.write(name + ".json", json));
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world->frame(1.0 / 60.0);
    }
    // Runs frames until `n` more physics steps have run (exactly).
    void steps(long long n) {
        const long long target = world->stepCount() + n;
        while (world->stepCount() < target) world->frame(1.0 / 60.0, static_cast<int>(target - world->stepCount()));
    }
    eng::GameObject& obj(const std::string& path) {
        eng::GameObject* o = world->findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    template <class B>
    B& beh(const std::string& path) {
        return *obj(path).get<B>();
    }

    // First, so that it goes last, after the world that read from it.
    gbtest::ScratchDir scratch{"engine"};
    eng::BehaviourRegistry reg;
    eng::ComponentTypes types;
    eng::Log log;
    eng::Random rnd{1};
    std::unique_ptr<eng::World> world;
};

}  // namespace fixture
