// Finding an object by name: the first active object of that name in scene order, exactly as a walk
// of the trees from the roots meets it, whatever has changed since the load: active flags of the
// object or of a parent, renames, moves, removals and new objects. Each case changes the scene and
// checks the answer for every name against the walk (ObjectTable::findByWalk).
#include <functional>
#include <stdexcept>

#include "engine/EngineFixture.h"
#include "engine/ObjectTable.h"

using namespace fixture;

namespace {

// Scene order: a, a/x, a/x/t, a/y, a/y/t, t, b, b/t. "a/x" and the root "t" start inactive.
constexpr const char* kScene = R"({"objects": [
  {"name": "a", "children": [
    {"name": "x", "active": false, "children": [{"name": "t"}]},
    {"name": "y", "children": [{"name": "t"}]}]},
  {"name": "t", "active": false},
  {"name": "b", "children": [{"name": "t"}]}
]})";

const char* const kNames[] = {"a", "b", "t", "u", "x", "y", "kid", "none", ""};

// Notes, when its object is switched off, what a lookup of "kid" (its child) finds then: nothing,
// since the walk does not enter an inactive object, though the child has not been told yet.
class FindOnDisable : public eng::Behaviour {
public:
    static void describe(eng::ClassBuilder<FindOnDisable>&) {}
    void onDisable() override {
        const eng::GameObject* kid = find("kid");
        events().push_back(kid ? kid->path() : "none");
        events().push_back(world().objectTable().findByWalk("kid") ? "walk finds it" : "walk finds none");
    }
};

class NameLookupTest : public EngineTest {
protected:
    std::string found(std::string_view name) {
        const eng::GameObject* o = world->find(name);
        return o ? o->path() : "none";
    }
    void expectAsTheWalk() {
        for (const char* n : kNames)
            EXPECT_EQ(world->find(n), world->objectTable().findByWalk(n)) << "'" << n << "'";
    }
};

TEST_F(NameLookupTest, TheFirstActiveObjectOfTheNameInSceneOrder) {
    struct Step {
        const char* what;
        std::function<void(eng::World&)> change;
        const char* t;  // where "t" is found after it
    };
    // A path from a root; a name alone is the first root of that name.
    auto at = [](eng::World& w, const std::string& path) -> eng::GameObject& {
        if (path.find('/') != std::string::npos) return *w.findByPath(path);
        for (eng::ObjectId r : w.objectTable().roots())
            if (w.get(r)->name() == path) return *w.get(r);
        throw std::runtime_error("no root " + path);
    };
    auto off = [at](const char* path) {
        return [at, path](eng::World& w) { w.setActive(at(w, path), false); };
    };
    auto on = [at](const char* path) {
        return [at, path](eng::World& w) { w.setActive(at(w, path), true); };
    };
    const Step steps[] = {
        {"as loaded: the inactive a/x and the inactive root are passed over", [](eng::World&) {}, "a/y/t"},
        {"its parent switched off", off("a/y"), "b/t"},
        {"an earlier one switched on", on("t"), "t"},
        {"the inactive parent of an earlier one switched on", on("a/x"), "a/x/t"},
        {"renamed", [at](eng::World& w) { at(w, "a/x/t").setName("u"); }, "t"},
        {"moved before the others",
         [at](eng::World& w) { w.setParent(at(w, "b/t"), at(w, "a").id()); }, "a/t"},
        {"removed", [at](eng::World& w) {
             w.remove(at(w, "a/t").id());
             w.frame(1.0 / 60.0);
         }, "t"},
        {"made anew under the first root", [at](eng::World& w) { w.createObject("t", at(w, "a").id()); }, "a/t"},
        {"renamed back, before the new one", [at](eng::World& w) { at(w, "a/x/u").setName("t"); }, "a/x/t"},
        {"made anew as the last root", [](eng::World& w) { w.createObject("t", {}); }, "a/x/t"},
        {"every one before the last root switched off",
         [at](eng::World& w) {
             w.setActive(at(w, "a"), false);
             w.setActive(at(w, "t"), false);
         },
         "t"},
    };
    loadJson(kScene, "NameLookup");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(*world);
        EXPECT_EQ(found("t"), s.t);
        expectAsTheWalk();
    }
    EXPECT_EQ(found("none"), "none");
}

TEST_F(NameLookupTest, ALookupInAHookSeesTheSubtreeOfAnObjectSwitchingOffAsGone) {
    reg.add<FindOnDisable>("FindOnDisable");
    loadJson(R"({"objects": [{"name": "p", "components": [{"type": "FindOnDisable"}], "children": [{"name": "kid"}]}]})",
             "NameLookupHook");
    frame();
    EXPECT_EQ(found("kid"), "p/kid");
    events().clear();
    world->setActive(obj("p"), false);
    EXPECT_EQ(events(), (std::vector<std::string>{"none", "walk finds none"}));
    EXPECT_EQ(found("kid"), "none");
}

}  // namespace
