// The whole self-running battle with the kept kind lists set against a walk of every object: ten
// minutes of waves, hires, clones, deaths, debris and sounds must not leave one list that differs
// from the walk, and every join must find room among the keys of scene order (no numbering afresh).
// Each object's own note of the one component of a walked kind is held against its components too.
#include <gtest/gtest.h>

#include <string>

#include "core/GameData.h"
#include "engine/KindLists.h"
#include "engine/ObjectTable.h"
#include "engine/World.h"
#include "scenario/SeededBattle.h"

namespace {

constexpr eng::ComponentKind kListed[] = {eng::ComponentKind::fixedUpdate, eng::ComponentKind::update,
                                          eng::ComponentKind::animator,    eng::ComponentKind::audioSource,
                                          eng::ComponentKind::uiToggle,    eng::ComponentKind::uiSlider,
                                          eng::ComponentKind::uiShortcut};

// A world system that compares every list with the walk where the step reads them: at the start of
// the animation phase, after the step's starts and fixedUpdates have changed the trees.
class ListCheck : public eng::WorldSystem {
public:
    int checks = 0;
    int mismatched = 0;
    int onlyMismatched = 0;
    int objectsWithOne = 0, objectsWithMany = 0;  // of a walked kind, over the objects' checks
    eng::FramePhaseSet phases() const override { return {eng::FramePhase::animation}; }
    void step(eng::World& world) override {
        ++checks;
        for (eng::ComponentKind kind : kListed) {
            world.objectsWith(kind, kept_);
            eng::KindLists::walk(world.objectTable(), kind, walked_);
            if (kept_ != walked_) ++mismatched;
            // The list as the objects, which the step's walks hold: the same objects, live.
            world.objectTable().objectsWith(kind, keptObjects_);
            bool same = keptObjects_.size() == kept_.size();
            for (std::size_t i = 0; same && i < kept_.size(); ++i) same = world.get(kept_[i]) == keptObjects_[i];
            if (!same) ++mismatched;
        }
        if (checks % 10 == 0) world.forEach([this](eng::GameObject& o) { checkOnly(o); }, true);
    }

private:
    // What GameObject::onlyOfKind must say: the component when exactly one has the kind, else null.
    void checkOnly(const eng::GameObject& o) {
        for (eng::ComponentKind kind : {eng::ComponentKind::fixedUpdate, eng::ComponentKind::update, eng::ComponentKind::animator}) {
            const eng::Component* one = nullptr;
            int held = 0;
            for (std::size_t i = 0; i < o.components().size(); ++i)
                if (o.componentKinds()[i] & eng::kindBit(kind)) {
                    ++held;
                    one = o.components()[i].get();
                }
            if (held == 1) ++objectsWithOne;
            if (held > 1) ++objectsWithMany;
            if (o.onlyOfKind(kind) != (held == 1 ? one : nullptr)) ++onlyMismatched;
        }
    }
    std::vector<eng::ObjectId> kept_, walked_;
    std::vector<eng::GameObject*> keptObjects_;
};

}  // namespace

TEST(KindListsCrossCheck, TheTestModeBattleKeepsEveryListAsTheWalkFindsIt) {
    gbtest::SeededBattle battle("kindlists");
    eng::World& world = battle.world();
    ListCheck check;
    world.addSystem(&check);
    battle.playTo(600.0);

    EXPECT_EQ(check.mismatched, 0);
    EXPECT_EQ(check.onlyMismatched, 0);
    EXPECT_GT(check.objectsWithOne, 0);
    EXPECT_EQ(check.checks, 30000) << "every step checked";
    EXPECT_GT(core::GameData::getInstance(world).enemyKilled, 100) << "a battle with its deaths and clones";
    EXPECT_EQ(world.objectTable().kindLists().renumberings(), 0) << "every join of the battle found room in scene order";
}
