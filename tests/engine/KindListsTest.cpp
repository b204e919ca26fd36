// The per-kind lists the step and frame walks go through: after every kind of change (activation,
// components coming and going, objects joining, leaving and moving in the trees) each list holds
// exactly the objects a full walk of the trees would find, in the same order, and the hooks run in
// that order. Typed lookups by kind match the class asked for, never one that only shares a base.
#include <functional>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/EngineFixture.h"
#include "engine/SceneDocument.h"
#include "engine/UiButton.h"
#include "engine/UiShortcut.h"
#include "engine/UiSlider.h"
#include "engine/UiSystem.h"
#include "engine/UiToggle.h"

using namespace fixture;

namespace {

// Overrides fixedUpdate only: notes "<object>:fixed" each step.
class Stepper : public eng::Behaviour {
public:
    static void describe(eng::ClassBuilder<Stepper>&) {}
    void fixedUpdate() override { events().push_back(gameObject().name() + ":fixed"); }
};

// Inherits Stepper's fixedUpdate and declares no hook of its own.
class StepperChild : public Stepper {
public:
    static void describe(eng::ClassBuilder<StepperChild>&) {}
};

// Overrides update only.
class Framer : public eng::Behaviour {
public:
    int updates = 0;
    static void describe(eng::ClassBuilder<Framer>&) {}
    void update() override { ++updates; }
};

// Grows as it wakes and starts: an audio player and a child with a Stepper in awake, a Framer on
// itself in start, as the game's units add players and parts to their clones.
class Grower : public eng::Behaviour {
public:
    static void describe(eng::ClassBuilder<Grower>&) {}
    void awake() override {
        gameObject().add<eng::AudioSource>();
        world().createObject("sprout", objectId()).addBehaviour("Stepper");
    }
    void start() override { gameObject().addBehaviour("Framer"); }
};

// Turns its parent off as it wakes: the parent's later children are then activated under an inactive
// parent (the walk of activation goes on), so they hold an active flag that counts only once the
// parent is on again.
class Shy : public eng::Behaviour {
public:
    static void describe(eng::ClassBuilder<Shy>&) {}
    void awake() override { world().get(gameObject().parent())->setActive(false); }
};

const eng::ComponentKind kListed[] = {eng::ComponentKind::fixedUpdate, eng::ComponentKind::update,
                                      eng::ComponentKind::animator,    eng::ComponentKind::audioSource,
                                      eng::ComponentKind::uiToggle,    eng::ComponentKind::uiSlider,
                                      eng::ComponentKind::uiShortcut};

// What a full walk of the trees finds for `kind`, told by a type query rather than kind bits.
bool holds(const eng::GameObject& o, eng::ComponentKind kind) {
    for (const auto& c : o.components()) {
        eng::Component* p = c.get();
        switch (kind) {
        case eng::ComponentKind::fixedUpdate: if (dynamic_cast<Stepper*>(p)) return true; break;
        case eng::ComponentKind::update: if (dynamic_cast<Framer*>(p)) return true; break;
        case eng::ComponentKind::animator: if (dynamic_cast<eng::Animator*>(p)) return true; break;
        case eng::ComponentKind::audioSource: if (dynamic_cast<eng::AudioSource*>(p)) return true; break;
        case eng::ComponentKind::uiToggle: if (dynamic_cast<eng::UiToggle*>(p)) return true; break;
        case eng::ComponentKind::uiSlider: if (dynamic_cast<eng::UiSlider*>(p)) return true; break;
        case eng::ComponentKind::uiShortcut: if (dynamic_cast<eng::UiShortcut*>(p)) return true; break;
        default: break;
        }
    }
    return false;
}

class KindListsTest : public EngineTest {
protected:
    KindListsTest() {
        reg.add<Stepper>("Stepper");
        reg.add<StepperChild>("StepperChild");
        reg.add<Framer>("Framer");
        reg.add<Grower>("Grower");
        reg.add<Shy>("Shy");
        eng::registerUiComponents(types);
    }
    std::vector<std::string> walked(eng::ComponentKind kind) const {
        std::vector<std::string> out;
        const bool inactiveToo = kind == eng::ComponentKind::audioSource;
        world->forEach([&](eng::GameObject& o) {
            if (holds(o, kind)) out.push_back(o.path());
        }, inactiveToo);
        return out;
    }
    std::vector<std::string> listed(eng::ComponentKind kind) const {
        std::vector<eng::ObjectId> ids;
        world->objectsWith(kind, ids);
        std::vector<std::string> out;
        for (eng::ObjectId id : ids) out.push_back(world->get(id) ? world->get(id)->path() : "(gone)");
        return out;
    }
    // Every list as the full walk finds it, and one step running every active Stepper once, in
    // scene order.
    void expectListsAsWalkedAndStepsInOrder() {
        for (eng::ComponentKind kind : kListed) {
            SCOPED_TRACE(static_cast<int>(kind));
            EXPECT_EQ(listed(kind), walked(kind));
        }
        std::vector<std::string> expected;
        world->forEach([&](eng::GameObject& o) {
            for (std::size_t i = 0; i < o.getAll<Stepper>().size(); ++i) expected.push_back(o.name() + ":fixed");
        });
        events().clear();
        steps(1);
        std::vector<std::string> fixed;
        for (const std::string& e : events())
            if (e.ends_with(":fixed")) fixed.push_back(e);
        EXPECT_EQ(fixed, expected);
    }
};

// "c" and "e" are under "b" and "d"; "d" starts inactive; "w" holds one of each widget kind.
constexpr const char* kScene = R"({"objects": [
  {"name": "a", "components": [{"type": "Stepper"}, {"type": "Framer"}]},
  {"name": "b", "components": [{"type": "Framer"}], "children": [
    {"name": "c", "components": [{"type": "StepperChild"}, {"type": "Recorder"}]}]},
  {"name": "d", "active": false, "components": [{"type": "Stepper"}], "children": [
    {"name": "e", "components": [{"type": "Stepper"}]}]},
  {"name": "w", "components": [{"type": "UiToggle"}, {"type": "UiSlider"}, {"type": "UiShortcut", "keys": ["a"]}]}
]})";

}  // namespace

TEST_F(KindListsTest, ListsFollowEveryChangeInSceneOrderAndTheHooksRunInIt) {
    loadJson(kScene, "KindLists");
    using Change = std::function<void(eng::World&)>;
    auto at = [](eng::World& w, const char* path) -> eng::GameObject& { return *w.findByPath(path); };
    struct Case {
        const char* name;
        Change change;  // applied after the changes of the rows above it
    };
    const Case cases[] = {
        {"as loaded", [](eng::World&) {}},
        {"a parent deactivated", [&](eng::World& w) { at(w, "b").setActive(false); }},
        {"an inactive parent activated", [&](eng::World& w) { at(w, "d").setActive(true); }},
        {"a root moved under a child", [&](eng::World& w) { w.setParent(at(w, "a"), at(w, "d/e").id()); }},
        {"a behaviour added at run time", [&](eng::World& w) { at(w, "w").addBehaviour("Stepper"); }},
        {"a second of the same hook on one object", [&](eng::World& w) { at(w, "a").addBehaviour("Stepper"); }},
        {"one of the two removed",
         [&](eng::World& w) {
             eng::GameObject& a = at(w, "a");
             a.removeComponent(*a.get<Stepper>());
             w.frame(1.0 / 60.0);
         }},
        {"engine components added at run time",
         [&](eng::World& w) {
             at(w, "w").add<eng::Animator>();
             at(w, "b/c").add<eng::AudioSource>();  // on an inactive object: still listed
         }},
        {"a component removed",
         [&](eng::World& w) {
             eng::GameObject& d = at(w, "d");
             d.removeComponent(*d.get<Stepper>());
             w.frame(1.0 / 60.0);
         }},
        {"a clone joins at the end", [&](eng::World& w) { w.clone(at(w, "d").id()); }},
        {"a child made at run time", [&](eng::World& w) { w.createObject("k", at(w, "w").id()).addBehaviour("Framer"); }},
        {"an object removed",
         [&](eng::World& w) {
             w.remove(at(w, "d").id());
             w.frame(1.0 / 60.0);
         }},
        {"the child of an inactive parent moved to the root", [&](eng::World& w) { w.setParent(at(w, "b/c"), {}); }},
        {"the scene loaded again", [&](eng::World& w) { w.loadSceneNow(w.sceneDocument()->file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*world);
        expectListsAsWalkedAndStepsInOrder();
    }
}

// The changes that are kept in place rather than by a walk: trees joining as the last root or as
// the last child of a parent, subtrees leaving and moving, flags of objects in the middle of a tree,
// components added by the hooks of a clone as it wakes and starts, a parent's flag deciding for
// children whose own flag did not change, and joins in a gap of scene order
// so narrow that everything is numbered afresh.
constexpr const char* kDeepScene = R"({"objects": [
  {"name": "p", "components": [{"type": "Framer"}], "children": [
    {"name": "m", "components": [{"type": "Stepper"}], "children": [
      {"name": "leaf", "components": [{"type": "Stepper"}, {"type": "Framer"}]}]},
    {"name": "n", "components": [{"type": "Stepper"}]}]},
  {"name": "q", "components": [{"type": "Stepper"}, {"type": "Framer"}]},
  {"name": "g", "components": [{"type": "Grower"}]},
  {"name": "h", "children": [
    {"name": "shy", "components": [{"type": "Shy"}]},
    {"name": "hd", "components": [{"type": "Stepper"}, {"type": "Framer"}]}]}
]})";

TEST_F(KindListsTest, ChangesInTheMiddleOfTheTreesKeepTheListsInSceneOrder) {
    loadJson(kDeepScene, "KindListsDeep");
    auto at = [](eng::World& w, const char* path) -> eng::GameObject& { return *w.findByPath(path); };
    auto remove = [](eng::World& w, eng::GameObject& o) {
        w.remove(o.id());
        w.frame(1.0 / 60.0);
    };
    struct Case {
        const char* name;
        std::function<void(eng::World&)> change;  // applied after the changes of the rows above it
    };
    const Case cases[] = {
        {"as loaded (the template grew as it woke and started)", [](eng::World&) {}},
        {"a parent its child's awake turned off, on again", [&](eng::World& w) { at(w, "h").setActive(true); }},
        {"a subtree cloned", [&](eng::World& w) { w.clone(at(w, "p").id()); }},
        {"a clone that grows in awake", [&](eng::World& w) { w.clone(at(w, "g").id()); }},
        {"the clone's start has run", [](eng::World&) {}},
        {"a middle object deactivated", [&](eng::World& w) { at(w, "p/m").setActive(false); }},
        {"a middle object activated again", [&](eng::World& w) { at(w, "p/m").setActive(true); }},
        {"a parent deactivated over an inactive child",
         [&](eng::World& w) {
             at(w, "p/n").setActive(false);
             at(w, "p").setActive(false);
         }},
        {"the parent activated, the child left inactive", [&](eng::World& w) { at(w, "p").setActive(true); }},
        {"a grown clone deactivated: its audio player stays listed",
         [&](eng::World& w) { at(w, "g(Clone)").setActive(false); }},
        {"a root moved into the middle of a tree", [&](eng::World& w) { w.setParent(at(w, "q"), at(w, "p/m").id()); }},
        {"a middle subtree moved to the root", [&](eng::World& w) { w.setParent(at(w, "p/m"), {}); }},
        {"a child moved under an inactive parent", [&](eng::World& w) { w.setParent(at(w, "m/q"), at(w, "p/n").id()); }},
        {"children made one under another in a narrow gap",
         [&](eng::World& w) {
             eng::GameObject& p = at(w, "p");
             eng::ObjectId under = w.createObject("x1", p.id()).id();
             w.createObject("x2", p.id()).addBehaviour("Stepper");
             const long long before = w.objectTable().kindLists().renumberings();
             for (int i = 0; i < 40; ++i) {
                 eng::GameObject& k = w.createObject("nest" + std::to_string(i), under);
                 k.addBehaviour("Stepper");
                 under = k.id();
             }
             EXPECT_GT(w.objectTable().kindLists().renumberings(), before) << "the gap before x2 ran out";
         }},
        {"a parent whose children hold listed kinds removed", [&](eng::World& w) { remove(w, at(w, "p(Clone)")); }},
        {"a middle object removed with its subtree", [&](eng::World& w) { remove(w, at(w, "p/x1/nest0")); }},
        {"a component of a middle object removed",
         [&](eng::World& w) {
             eng::GameObject& leaf = at(w, "m/leaf");
             leaf.removeComponent(*leaf.get<Stepper>());
             w.frame(1.0 / 60.0);
         }},
        {"one of two players removed: the object stays listed",
         [&](eng::World& w) {
             eng::GameObject& hd = at(w, "h/hd");
             hd.add<eng::AudioSource>();
             hd.removeComponent(hd.add<eng::AudioSource>());
             w.frame(1.0 / 60.0);
         }},
        {"the other player removed", [&](eng::World& w) {
             eng::GameObject& hd = at(w, "h/hd");
             hd.removeComponent(*hd.get<eng::AudioSource>());
             w.frame(1.0 / 60.0);
         }},
        {"the grown clone removed", [&](eng::World& w) { remove(w, at(w, "g(Clone)")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*world);
        expectListsAsWalkedAndStepsInOrder();
    }
}

TEST_F(KindListsTest, HooksAreVisitedOnlyWhereTheClassOverridesThem) {
    struct Case {
        const char* className;
        bool fixedUpdate, update;
    };
    const Case cases[] = {
        {"Recorder", false, false},
        {"Stepper", true, false},
        {"StepperChild", true, false},  // inherited from a game class: still run
        {"Framer", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        std::unique_ptr<eng::Behaviour> b = reg.make(c.className);
        EXPECT_EQ(b->is(eng::ComponentKind::behaviour), true);
        EXPECT_EQ(b->is(eng::ComponentKind::fixedUpdate), c.fixedUpdate);
        EXPECT_EQ(b->is(eng::ComponentKind::update), c.update);
    }
    loadJson(kScene, "KindLists");
    frame(3);
    EXPECT_EQ(beh<Framer>("a").updates, 3);
    EXPECT_EQ(beh<Framer>("b").updates, 3);
}

TEST_F(KindListsTest, TypedLookupFindsTheClassAskedForAndItsSubclassesOnly) {
    loadJson(R"({"objects": [
      {"name": "toggle", "components": [{"type": "UiToggle"}]},
      {"name": "button", "components": [{"type": "UiButton"}]},
      {"name": "stepper", "components": [{"type": "Stepper"}]},
      {"name": "child", "components": [{"type": "StepperChild"}]}
    ]})", "KindLookup");
    struct Case {
        const char* object;
        std::function<bool(const eng::GameObject&)> found;
        bool expected;
    };
    const Case cases[] = {
        {"toggle", [](const eng::GameObject& o) { return o.get<eng::UiToggle>() != nullptr; }, true},
        {"toggle", [](const eng::GameObject& o) { return o.get<eng::UiSelectable>() != nullptr; }, true},
        {"toggle", [](const eng::GameObject& o) { return o.get<eng::UiButton>() != nullptr; }, false},
        {"toggle", [](const eng::GameObject& o) { return o.get<eng::UiSlider>() != nullptr; }, false},
        {"button", [](const eng::GameObject& o) { return o.get<eng::UiButton>() != nullptr; }, true},
        {"button", [](const eng::GameObject& o) { return o.get<eng::UiToggle>() != nullptr; }, false},
        {"stepper", [](const eng::GameObject& o) { return o.get<eng::Behaviour>() != nullptr; }, true},
        {"stepper", [](const eng::GameObject& o) { return o.get<StepperChild>() != nullptr; }, false},
        {"child", [](const eng::GameObject& o) { return o.get<Stepper>() != nullptr; }, true},
        {"child", [](const eng::GameObject& o) { return o.get<Framer>() != nullptr; }, false},
        {"child", [](const eng::GameObject& o) { return o.get<eng::UiSelectable>() != nullptr; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " #" + std::to_string(&c - cases));
        EXPECT_EQ(c.found(obj(c.object)), c.expected);
    }
}

// An object's note of the one component of a walked kind follows every addition and removal, the
// removals that run onDestroy (a behaviour) and those that leave quietly (an animator) alike.
TEST_F(KindListsTest, TheOneComponentOfAWalkedKindIsKnownThroughAdditionsAndRemovals) {
    loadJson(R"({"objects": [{"name": "o", "components": [{"type": "Framer"}]}]})", "OnlyOfKind");
    eng::GameObject& o = obj("o");
    using eng::ComponentKind;
    auto only = [&](ComponentKind k) { return o.onlyOfKind(k); };
    EXPECT_EQ(only(ComponentKind::update), o.get<Framer>());
    EXPECT_EQ(only(ComponentKind::fixedUpdate), nullptr) << "none held";

    eng::Component& first = *o.addBehaviour("Stepper");
    EXPECT_EQ(only(ComponentKind::fixedUpdate), &first);
    eng::Component& second = *o.addBehaviour("Stepper");
    EXPECT_EQ(only(ComponentKind::fixedUpdate), nullptr) << "two held: the walk reads the components";
    o.removeComponent(first);
    frame();
    EXPECT_EQ(only(ComponentKind::fixedUpdate), &second) << "back to one, the other";
    o.removeComponent(second);
    frame();
    EXPECT_EQ(only(ComponentKind::fixedUpdate), nullptr);

    eng::Animator& a = o.add<eng::Animator>();
    EXPECT_EQ(only(ComponentKind::animator), &a);
    o.removeComponent(a);
    frame();
    EXPECT_EQ(only(ComponentKind::animator), nullptr) << "a quiet removal";
    EXPECT_EQ(only(ComponentKind::update), o.get<Framer>()) << "the other kinds untouched";
}
