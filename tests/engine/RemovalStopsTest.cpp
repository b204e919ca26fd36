// Removal means stopped: from the moment an object or a component is marked for removal it gets no
// hook, contact or message, although its memory only goes at the end of the frame. And a behaviour
// added at run time comes from the registry, with its class info, as scene files make them.
#include "EngineFixture.h"

#include <algorithm>
#include <string>

namespace {

using fixture::EngineTest;
using fixture::events;

// Notes its hooks and pings in the events; removes its own object (or only itself) in the first
// physics step it sees.
class SelfRemover : public eng::Behaviour {
public:
    bool onlyMe = false;
    int steps = 0;

    static void describe(eng::ClassBuilder<SelfRemover>& c) {
        c.field("onlyMe", &SelfRemover::onlyMe);
        c.message("ping", &SelfRemover::ping);
    }
    void fixedUpdate() override {
        events().push_back("remover:fixedUpdate");
        if (++steps > 1) return;
        if (onlyMe)
            gameObject().removeComponent(*this);
        else
            world().remove(objectId());
    }
    void update() override { events().push_back("remover:update"); }
    void ping() { events().push_back("remover:ping"); }
};

// Later in scene order: pings "goner" in every physics step, with a required receiver, and notes
// whether anything took it.
class Pinger : public eng::Behaviour {
public:
    static void describe(eng::ClassBuilder<Pinger>&) {}
    void fixedUpdate() override {
        const eng::GameObject* g = world().findByPath("goner");
        if (!g) return;
        events().push_back(world().send(g->id(), "ping", {}, true) ? "ping:taken" : "ping:refused");
    }
};

class RemovalStops : public EngineTest {
protected:
    RemovalStops() {
        reg.add<SelfRemover>("SelfRemover");
        reg.add<Pinger>("Pinger");
    }
    static long count(const std::string& e) { return std::count(events().begin(), events().end(), e); }
};

TEST_F(RemovalStops, RemovedInTheFirstOfThreeStepsNothingMoreReachesIt) {
    struct Case {
        bool onlyMe;
        const char* afterwards;  // what the later pings find: the object's other behaviour, or nothing
    };
    for (const Case c : {Case{false, "ping:refused"}, Case{true, "ping:taken"}}) {
        SCOPED_TRACE(c.onlyMe ? "the behaviour alone" : "its object");
        loadJson(std::string(R"({"objects": [
            {"name": "goner", "components": [{"type": "SelfRemover", "onlyMe": )") +
                 (c.onlyMe ? "true" : "false") + R"(}, {"type": "Recorder"}]},
            {"name": "pinger", "components": [{"type": "Pinger"}]}]})");
        events().clear();
        log.clear();
        world->setTimeScale(1);
        world->frame(3 * eng::kStepSeconds + 1e-6);  // exactly three physics steps
        EXPECT_EQ(count("remover:fixedUpdate"), 1) << "no second or third step";
        EXPECT_EQ(count("remover:update"), 0) << "no update in the frame it was removed";
        EXPECT_EQ(count("remover:ping"), 0) << "no message";
        EXPECT_EQ(count(c.afterwards), 3);
        if (!c.onlyMe) {
            EXPECT_EQ(count("goner:ping"), 0) << "the object's other behaviours hear nothing either";
            EXPECT_TRUE(log.contains("message 'ping' not delivered: 'goner' is being removed")) << "reported as such";
            EXPECT_EQ(world->findByPath("goner"), nullptr) << "gone at the end of the frame";
        } else {
            EXPECT_EQ(count("goner:ping"), 3) << "the object goes on";
            EXPECT_EQ(obj("goner").get<SelfRemover>(), nullptr);
        }
    }
}

TEST_F(RemovalStops, ABehaviourAddedAtRunTimeComesFromTheRegistry) {
    loadJson(R"({"objects": [{"name": "host"}]})");
    eng::Behaviour* added = obj("host").addBehaviour("Recorder");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->classInfo().name, "Recorder");
    world->send(obj("host").id(), "hurt", 7, true);
    EXPECT_EQ(obj("host").get<fixture::Recorder>()->lastInt, 7) << "its messages reach it";
    frame();
    EXPECT_NE(std::find(events().begin(), events().end(), "host:start tag=Untagged"), events().end()) << "and its hooks";

    EXPECT_EQ(obj("host").addBehaviour("NoSuchClass"), nullptr);
    EXPECT_TRUE(log.contains("no behaviour class 'NoSuchClass' to add to 'host'"));
}

}  // namespace
