// The whole self-running battle with every lookup by name set against a walk of the trees: ten
// minutes of waves, hires, clones, deaths, debris and panels must not leave one name whose first
// active object in scene order the kept index answers differently from the walk.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/GameData.h"
#include "engine/ObjectTable.h"
#include "engine/World.h"
#include "scenario/SeededBattle.h"

namespace {

// A world system that asks every name in the scene (inactive objects' names included, and one no
// object has) of both, every kEvery steps, where the step's starts, fixedUpdates and clones are
// done and the trees are at their busiest.
class NameCheck : public eng::WorldSystem {
public:
    static constexpr long long kEvery = 50;
    int checks = 0;
    long long asked = 0;
    int mismatched = 0;
    eng::FramePhaseSet phases() const override { return {eng::FramePhase::animation}; }
    void step(eng::World& world) override {
        if (world.stepCount() % kEvery != 0) return;
        ++checks;
        std::set<std::string> names{"no such object"};
        world.forEach([&](eng::GameObject& o) { names.insert(o.name()); }, true);
        for (const std::string& n : names) {
            ++asked;
            if (world.find(n) != world.objectTable().findByWalk(n)) {
                ++mismatched;
                ADD_FAILURE() << "'" << n << "' at step " << world.stepCount();
            }
        }
    }
};

}  // namespace

TEST(NameLookupCrossCheck, TheTestModeBattleFindsEveryNameAsTheWalkDoes) {
    gbtest::SeededBattle battle("namelookup");
    eng::World& world = battle.world();
    NameCheck check;
    world.addSystem(&check);
    battle.playTo(600.0);

    EXPECT_EQ(check.mismatched, 0);
    EXPECT_EQ(check.checks, 30000 / NameCheck::kEvery) << "every check ran";
    EXPECT_GT(check.asked, 100 * check.checks) << "a scene of many names";
    EXPECT_GT(core::GameData::getInstance(world).enemyKilled, 100) << "a battle with its deaths and clones";
}
