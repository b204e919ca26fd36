// Messages by name: argument conversion, receivers, the log line for a missing receiver.
#include "engine/EngineFixture.h"

using namespace fixture;

TEST_F(EngineTest, MessageArgumentsConvertByOneRule) {
    loadJson(R"({"objects": [{"name": "unit", "components": [{"type": "Recorder"}, {"type": "Recorder"}]}]})");
    const auto id = obj("unit").id();
    struct Case {
        eng::Value arg;
        int expected;
    };
    // A float reaching an int handler is rounded to the nearest integer, halves away from zero.
    for (const Case& c : {Case{21.9999f, 22}, Case{20.4f, 20}, Case{2.5f, 3}, Case{-2.5f, -3}, Case{7, 7}}) {
        EXPECT_TRUE(world->send(id, "hurt", c.arg));
        for (auto* r : obj("unit").getAll<Recorder>()) EXPECT_EQ(r->lastInt, c.expected) << "every behaviour receives it";
    }
    world->send(id, "scale", 3);
    EXPECT_FLOAT_EQ(beh<Recorder>("unit").lastFloat, 3.0f);
    world->send(id, "say", std::string("gate"));
    EXPECT_EQ(beh<Recorder>("unit").lastText, "gate");
    world->send(id, "ping", 5);  // a handler without an argument ignores the one sent
    EXPECT_EQ(beh<Recorder>("unit").pings, 1);

    log.clear();
    EXPECT_FALSE(world->send(id, "hurt", std::string("tank")));
    EXPECT_TRUE(log.contains("takes an int, got a string"));
}

TEST_F(EngineTest, RequireReceiverLogsWhenNoBehaviourHandlesTheMessage) {
    loadJson(R"({"objects": [{"name": "gate", "components": [{"type": "Waiter"}]}]})");
    log.clear();
    EXPECT_FALSE(world->send(obj("gate").id(), "hurt", 5, true));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "message 'hurt' has no receiver on 'gate'");
    EXPECT_FALSE(world->send(obj("gate").id(), "hurt", 5, false));
    EXPECT_EQ(log.lines().size(), 1u) << "without requireReceiver nothing is logged";
}
