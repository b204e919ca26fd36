// The whole self-running battle with the kept kind lists set against a walk of every object: ten
// minutes of waves, hires, clones, deaths, debris and sounds must not leave one list that differs
// from the walk, and every join must find room among the keys of scene order (no numbering afresh).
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
    eng::FramePhaseSet phases() const override { return {eng::FramePhase::animation}; }
    void step(eng::World& world) override {
        ++checks;
        for (eng::ComponentKind kind : kListed) {
            world.objectsWith(kind, kept_);
            eng::KindLists::walk(world.objectTable(), kind, walked_);
            if (kept_ != walked_) ++mismatched;
        }
    }

private:
    std::vector<eng::ObjectId> kept_, walked_;
};

}  // namespace

TEST(KindListsCrossCheck, TheTestModeBattleKeepsEveryListAsTheWalkFindsIt) {
    gbtest::SeededBattle battle("kindlists");
    eng::World& world = battle.world();
    ListCheck check;
    world.addSystem(&check);
    battle.playTo(600.0);

    EXPECT_EQ(check.mismatched, 0);
    EXPECT_EQ(check.checks, 30000) << "every step checked";
    EXPECT_GT(core::GameData::getInstance(world).enemyKilled, 100) << "a battle with its deaths and clones";
    EXPECT_EQ(world.objectTable().kindLists().renumberings(), 0) << "every join of the battle found room in scene order";
}
