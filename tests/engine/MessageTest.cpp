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

namespace {
// Notes its label when pinged; it may remove the behaviour labelled `removes` of its object and
// add a new one (labelled "added") as it handles the message.
class Relay : public eng::Behaviour {
public:
    std::string label;
    std::string removes;
    bool adds = false;
    static void describe(eng::ClassBuilder<Relay>& c) {
        c.field("label", &Relay::label);
        c.field("removes", &Relay::removes);
        c.field("adds", &Relay::adds);
        c.message("ping", &Relay::ping);
    }
    void ping() {
        events().push_back(label);
        for (Relay* r : gameObject().getAll<Relay>())
            if (!removes.empty() && r->label == removes) gameObject().removeComponent(*r);
        if (adds) {
            if (auto* r = static_cast<Relay*>(gameObject().addBehaviour("Relay"))) r->label = "added";
        }
    }
};
}  // namespace

TEST_F(EngineTest, EveryBehaviourHeldWhenTheMessageIsSentHearsItInComponentOrder) {
    // Eleven receivers and one behaviour without the handler; the second receiver removes one
    // (near the front, or among the last) and adds another, which hears only later messages.
    reg.add<Relay>("Relay");
    struct Case {
        const char* removes;
        std::vector<std::string> heard;
    };
    const std::vector<std::string> all = {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10"};
    auto without = [&](const std::string& gone) {
        std::vector<std::string> v;
        for (const auto& l : all)
            if (l != gone) v.push_back(l);
        return v;
    };
    for (const Case& c : {Case{"", all}, Case{"r4", without("r4")}, Case{"r9", without("r9")}, Case{"r0", all}}) {
        std::string comps;
        for (const auto& l : all) {
            comps += std::string(comps.empty() ? "" : ", ") + R"({"type": "Relay", "label": ")" + l + "\"" +
                     (l == "r1" ? std::string(R"(, "removes": ")") + c.removes + R"(", "adds": true)" : "") + "}";
            if (l == "r3") comps += R"(, {"type": "Waiter"})";
        }
        loadJson(R"({"objects": [{"name": "crowd", "components": [)" + comps + "]}]}");
        events().clear();
        EXPECT_TRUE(world->send(obj("crowd").id(), "ping", {}, true));
        EXPECT_EQ(events(), c.heard) << "removing " << c.removes;
        events().clear();
        frame();
        world->send(obj("crowd").id(), "ping", {}, true);
        EXPECT_EQ(events().back(), "added") << "the added receiver hears the next message, last";
    }
}

namespace {
// Counts which of its look-alike handlers ran.
class LookAlikes : public eng::Behaviour {
public:
    std::vector<std::string> heard;
    static void describe(eng::ClassBuilder<LookAlikes>& c) {
        c.message("hurt", &LookAlikes::hurt);
        c.message("hurts", &LookAlikes::hurts);
        c.message("abcdefghijklmnop", &LookAlikes::sixteen);  // the longest name kept in two words
        c.message("abcdefghijklmnopq", &LookAlikes::seventeen);
    }
    void hurt(int) { heard.push_back("hurt"); }
    void hurts(int) { heard.push_back("hurts"); }
    void sixteen() { heard.push_back("16"); }
    void seventeen() { heard.push_back("17"); }
};
// Handles only one of those names.
class OnlyHurts : public eng::Behaviour {
public:
    int hurts = 0;
    static void describe(eng::ClassBuilder<OnlyHurts>& c) { c.message("hurts", &OnlyHurts::hurt); }
    void hurt(int) { ++hurts; }
};
}  // namespace

TEST_F(EngineTest, LookAlikeMessageNamesReachOnlyTheirOwnHandlersEveryTime) {
    // Each name is sent again and again, in turns with the others: the handler found for one
    // name or class is never the answer for another.
    reg.add<LookAlikes>("LookAlikes");
    reg.add<OnlyHurts>("OnlyHurts");
    loadJson(R"({"objects": [{"name": "a", "components": [{"type": "LookAlikes"}, {"type": "OnlyHurts"}]}]})");
    const auto id = obj("a").id();
    struct Case {
        const char* message;
        bool handled;
        const char* heard;  // by LookAlikes, "" for nothing
    };
    const Case cases[] = {
        {"hurt", true, "hurt"},
        {"hurts", true, "hurts"},
        {"hurT", false, ""},
        {"hur", false, ""},
        {"abcdefghijklmnop", true, "16"},
        {"abcdefghijklmnoq", false, ""},
        {"abcdefghijklmnopq", true, "17"},
        {"abcdefghijklmnopr", false, ""},
        {"", false, ""},
    };
    int hurtsSoFar = 0;
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.message) + " round " + std::to_string(round));
            auto& heard = beh<LookAlikes>("a").heard;
            heard.clear();
            EXPECT_EQ(world->send(id, c.message, 4), c.handled);
            EXPECT_EQ(heard, std::string(c.heard).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.heard});
            if (std::string(c.message) == "hurts") ++hurtsSoFar;
            EXPECT_EQ(beh<OnlyHurts>("a").hurts, hurtsSoFar);
        }
}
