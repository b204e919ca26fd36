// Removing a component at run time: however the removal is asked for (twice in a frame, through
// an object that does not hold the component, together with the object itself), the component
// leaves once at the end of the frame, its onDestroy runs once, and nothing else is touched.
#include <algorithm>
#include <functional>

#include "engine/AudioSource.h"
#include "engine/EngineFixture.h"

using namespace fixture;

namespace {

// "a" holds a Recorder and a Waiter; "b" holds a Recorder of its own.
constexpr const char* kScene = R"({"objects": [
  {"name": "a", "components": [{"type": "Recorder"}, {"type": "Waiter", "seconds": 0.02}]},
  {"name": "b", "components": [{"type": "Recorder"}]}
]})";

// Notes, as it is destroyed, how many audio players its object still holds.
class PlayerCounter : public eng::Behaviour {
public:
    static void describe(eng::ClassBuilder<PlayerCounter>&) {}
    void onDestroy() override { events().push_back("saw " + std::to_string(gameObject().getAll<eng::AudioSource>().size())); }
};

long count(const std::string& event) { return std::count(events().begin(), events().end(), event); }

}  // namespace

TEST_F(EngineTest, RemovingAComponentTakesItOnceFromTheObjectItIsOn) {
    struct Case {
        const char* name;
        std::function<void(eng::World&, eng::GameObject& a, eng::GameObject& b)> remove;
        bool objectGoes;  // "a" itself is removed in the same frame
    };
    auto recorderOf = [](eng::GameObject& o) -> eng::Component& { return *o.get<Recorder>(); };
    const Case cases[] = {
        {"once", [&](eng::World&, eng::GameObject& a, eng::GameObject&) { a.removeComponent(recorderOf(a)); }, false},
        {"twice in one frame",
         [&](eng::World&, eng::GameObject& a, eng::GameObject&) {
             a.removeComponent(recorderOf(a));
             a.removeComponent(recorderOf(a));
         },
         false},
        {"through another object",
         [&](eng::World&, eng::GameObject& a, eng::GameObject& b) { b.removeComponent(recorderOf(a)); }, false},
        {"through another object, its own object removed too",
         [&](eng::World& w, eng::GameObject& a, eng::GameObject& b) {
             b.removeComponent(recorderOf(a));
             w.remove(a.id());
         },
         true},
        {"with its object removed in the same frame",
         [&](eng::World& w, eng::GameObject& a, eng::GameObject&) {
             a.removeComponent(recorderOf(a));
             a.removeComponent(recorderOf(a));
             w.remove(a.id());
         },
         true},
        {"after its object was marked for removal",
         [&](eng::World& w, eng::GameObject& a, eng::GameObject&) {
             w.remove(a.id());
             a.removeComponent(recorderOf(a));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadJson(kScene, "ComponentRemoval");
        frame();
        events().clear();
        eng::GameObject& a = obj("a");
        eng::GameObject& b = obj("b");
        const eng::ObjectId aId = a.id();
        const eng::ObjectId bId = b.id();
        const int loopsBefore = beh<Waiter>("a").loops;

        c.remove(*world, a, b);
        ASSERT_NE(world->get(aId), nullptr) << "removal waits for the end of the frame";
        steps(2);

        EXPECT_EQ(count("a:onDestroy"), 1);
        EXPECT_EQ(count("b:onDestroy"), 0);
        eng::GameObject* after = world->get(aId);
        if (c.objectGoes) {
            EXPECT_EQ(after, nullptr);
        } else {
            ASSERT_NE(after, nullptr);
            EXPECT_EQ(after->get<Recorder>(), nullptr);
            ASSERT_NE(after->get<Waiter>(), nullptr) << "the other component stays";
            EXPECT_GT(after->get<Waiter>()->loops, loopsBefore) << "and keeps running";
        }
        ASSERT_NE(world->get(bId), nullptr);
        EXPECT_NE(world->get(bId)->get<Recorder>(), nullptr) << "the object asked keeps its own component";
        EXPECT_EQ(world->get(bId)->components().size(), 1u);
        frame();  // nothing left over for a later frame
        EXPECT_EQ(count("a:onDestroy"), 1);
    }
}

// Components leave in the order they were asked to: a behaviour's onDestroy sees gone every
// component asked to leave before it and still there every one asked after it, and the rest keep
// their order, however many leave in one frame.
TEST_F(EngineTest, ComponentsLeavingTogetherLeaveInTheOrderAsked) {
    reg.add<PlayerCounter>("PlayerCounter");
    struct Case {
        const char* order;  // '0'..'3' the players in the order added, 'c' the counter
        const char* seen;   // what the counter's onDestroy notes
        int left;           // players left after the frame
    };
    const Case cases[] = {
        {"c", "saw 4", 4},
        {"0c", "saw 3", 3},
        {"1c3", "saw 3", 2},
        {"013c", "saw 1", 1},
        {"c0123", "saw 4", 0},
        {"3210c", "saw 0", 0},
        // Asked out of order, each found again behind the one before it.
        {"20c31", "saw 2", 0},
        {"312c", "saw 1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        loadJson(R"({"objects": [{"name": "p", "components": [{"type": "PlayerCounter"}]}]})", "LeavingTogether");
        eng::GameObject& p = obj("p");
        std::vector<eng::AudioSource*> players;
        for (int i = 0; i < 4; ++i) {
            players.push_back(&p.add<eng::AudioSource>());
            players.back()->setVolume(0.1f * static_cast<float>(i + 1));  // tells them apart
        }
        std::vector<float> expectedLeft;
        for (std::size_t i = 0; i < players.size(); ++i)
            if (std::string(c.order).find(static_cast<char>('0' + i)) == std::string::npos)
                expectedLeft.push_back(players[i]->volume());
        events().clear();
        for (const char* k = c.order; *k; ++k) {
            if (*k == 'c') p.removeComponent(*p.get<PlayerCounter>());
            else p.removeComponent(*players[static_cast<std::size_t>(*k - '0')]);
        }
        frame();
        EXPECT_EQ(events(), std::vector<std::string>{c.seen});
        std::vector<float> left;
        for (eng::AudioSource* s : obj("p").getAll<eng::AudioSource>()) left.push_back(s->volume());
        EXPECT_EQ(static_cast<int>(left.size()), c.left);
        EXPECT_EQ(left, expectedLeft);
    }
}
