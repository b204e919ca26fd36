// The two bases: the house that falls at 1 hit point and the gate's bar that ends the battle as won.
#include "battle/BattleFixture.h"
#include "combat/Basement.h"
#include "combat/EnemyHpBar.h"
#include "engine/Sprite.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"

namespace battletest {
namespace {

// Damage goes in as the same "hurt" message that any object can be sent, and results are read back
// from the objects' own components, so the tests do not call the house's code directly.
class BasesTest : public BattleTest {
protected:
    void hurtHouse(int damage) { world->send(obj("basement").id(), "hurt", eng::Value{damage}); }
    // Reads the field by name and dereferences the result unchecked, so it may be called only
    // while the house still stands.
    float houseHp() { return *combat::UnitFields::getFloat(*world, obj("basement").id(), "hp"); }
    float fill(const std::string& path) { return obj(path).get<eng::UiImage>()->fillAmount; }
};

TEST_F(BasesTest, HouseFallsAtOneHitPointNotAtTwo) {
    struct Case {
        int damage;
        bool falls;
    };
    // The house starts with 5000 points: 4998 leaves 2 and it stands, 4999 leaves 1 and it falls.
    // The two larger blows check that going to zero or far below ends the same way.
    for (const Case& c : {Case{4998, false}, Case{4999, true}, Case{5000, true}, Case{20000, true}}) {
        SCOPED_TRACE(c.damage);
        // The game data outlives a loaded field, so a failure recorded by one case would still be
        // set in the next without this reset.
        data().init();
        loadField();
        // A speed other than the normal 1 shows both outcomes: a house that stands leaves it at 3,
        // one that falls brings it to 1.5.
        world->setTimeScale(3);
        hurtHouse(c.damage);
        frameWithoutSteps();
        EXPECT_EQ(world->findByPath("basement") == nullptr, c.falls);
        EXPECT_EQ(data().isFail, c.falls);
        EXPECT_EQ(unit("GameMain").gameFails, c.falls ? 1 : 0);
        if (!c.falls) {
            EXPECT_FLOAT_EQ(houseHp(), 2);
            EXPECT_FLOAT_EQ(fill("househppbr"), 2.0f / 5000.0f);
            EXPECT_DOUBLE_EQ(world->timeScale(), 3);
            continue;
        }
        // The debris left the fallen house, stands where it stood and bursts.
        eng::GameObject& debris = obj("housedestroy");
        EXPECT_FALSE(debris.parent());
        EXPECT_FLOAT_EQ(debris.position().x, -3.0f);
        EXPECT_FLOAT_EQ(debris.position().y, -1.2f);
        EXPECT_EQ(behaviour<FixtureCrisp>("housedestroy").bursts, 1);
        EXPECT_FALSE(obj("househp").activeSelf());
        EXPECT_DOUBLE_EQ(world->timeScale(), 1.5);
    }
}

TEST_F(BasesTest, BlowsAfterTheFallInTheSameFrameChangeNothing) {
    // Both blows are sent before a frame runs, so the second reaches a house that is already down.
    // The loss and the advert counter must still go up by one only.
    loadField();
    hurtHouse(6000);
    hurtHouse(10);
    frameWithoutSteps();
    EXPECT_EQ(unit("GameMain").gameFails, 1);
    EXPECT_EQ(data().ads_counter, 1);
}

TEST_F(BasesTest, HitsFlickerGreyAndWhiteForTenStepsEndingWhite) {
    loadField();
    auto& own = *obj("basement").get<eng::Sprite>();
    auto& cover = *obj("basement/cover").get<eng::Sprite>();
    // 'g' grey, 'w' white, for each of the next n physics steps.
    const auto tints = [&](int n) {
        std::string seen;
        for (int i = 0; i < n; ++i) {
            runSteps(1);
            // The cover is a separate sprite over the house and has to change tint in the same
            // step, or the flicker would show on half of the picture.
            EXPECT_EQ(cover.color, own.color);
            seen += own.color == eng::Color{0.5f, 0.5f, 0.5f, 1} ? 'g' : own.color == eng::Color{1, 1, 1, 1} ? 'w' : '?';
        }
        return seen;
    };
    hurtHouse(10);
    // Ten steps alternate from grey, so the tenth is white, and steps 11 and 12 show that it stays
    // so.
    EXPECT_EQ(tints(12), "gwgwgwgwgwww");
    hurtHouse(10);
    EXPECT_EQ(tints(5), "gwgwg");
    hurtHouse(0);  // no damage: no restart
    // The flicker is five steps in, so the sixth is white if it simply goes on; a restart would
    // show grey here.
    EXPECT_EQ(tints(1), "w");
    hurtHouse(10);  // a new hit starts the ten steps again
    EXPECT_EQ(tints(12), "gwgwgwgwgwww");
    // Three hits of 10 and one of 0 leave 5000 - 30 = 4970.
    EXPECT_FLOAT_EQ(houseHp(), 4970);
}

TEST_F(BasesTest, WonBattleLocksTheHouse) {
    loadField();
    // While the lock is set the house ignores damage altogether, even a blow larger than its 5000
    // points.
    data().isLock = true;
    hurtHouse(6000);
    frameWithoutSteps();
    EXPECT_FLOAT_EQ(houseHp(), 5000);
    EXPECT_NE(world->findByPath("basement"), nullptr);
}

TEST_F(BasesTest, LabelsAreLocalized) {
    loadField();
    EXPECT_EQ(obj("househp/Text").get<eng::UiText>()->text, "House");
    EXPECT_EQ(obj("enemytext").get<eng::UiText>()->text, "Enemy Gate");
}

TEST_F(BasesTest, GateBarMirrorsTheGatesHitPoints) {
    data().cLevel = 1;
    loadField();
    waves().setEnabled(true);
    frameWithoutSteps();
    EXPECT_FLOAT_EQ(fill("enemyhppbr"), 1);
    // The points are set directly, without a message, so the bar has to look at the gate each
    // frame. Half full at 500 means that the gate has 1000 at this level.
    behaviour<FixtureGate>("gate").hp = 500;
    frameWithoutSteps();
    EXPECT_FLOAT_EQ(fill("enemyhppbr"), 0.5f);
}

TEST_F(BasesTest, GatesDeathEndsTheBattleOnceAndHurtsEveryEnemy) {
    data().cLevel = 0;
    data().levelPassed = 0;
    loadField();
    waves().setEnabled(true);
    frameWithoutSteps();
    std::vector<eng::ObjectId> zombies;
    for (int k = 1; k <= 3; ++k) zombies.push_back(waves().createZombie(k));
    const int crystals = data().nCrystal;

    world->send(obj("gate").id(), "hurt", eng::Value{230});
    EXPECT_TRUE(data().gate_destroyed);
    EXPECT_EQ(unit("GameMain").gameWins, 0);  // the bar ends the battle in its next frame
    frameWithoutSteps();
    EXPECT_TRUE(data().isWin);
    EXPECT_TRUE(data().isLock);
    EXPECT_EQ(unit("GameMain").gameWins, 1);
    // Comparing the whole list checks the amount and that it came exactly once; 10000 is sent to
    // each enemy alike.
    for (eng::ObjectId z : zombies) EXPECT_EQ(world->get(z)->get<FixtureUnit>()->hurts, std::vector<int>{10000});
    EXPECT_EQ(data().nCrystal, crystals + 7);
    EXPECT_EQ(data().levelPassed, 1);

    // The gate stays destroyed in these frames, so the bar must remember that it has already ended
    // the battle, or wins and crystals would be counted again.
    for (int i = 0; i < 5; ++i) frameWithoutSteps();
    EXPECT_EQ(unit("GameMain").gameWins, 1);
    for (eng::ObjectId z : zombies) EXPECT_EQ(world->get(z)->get<FixtureUnit>()->hurts.size(), 1u);
    EXPECT_EQ(data().nCrystal, crystals + 7);
    EXPECT_EQ(data().ads_counter, 1);
}

TEST_F(BasesTest, GateBarDoesNothingAfterALoss) {
    loadField();
    hurtHouse(5000);
    frameWithoutSteps();
    // The flag is raised by hand after the loss is recorded, so the only thing that can hold back
    // the win is the battle already being lost.
    data().gate_destroyed = true;
    frameWithoutSteps();
    EXPECT_FALSE(data().isWin);
    EXPECT_EQ(unit("GameMain").gameWins, 0);
}

TEST_F(BasesTest, UnitsReachingTheBaseLowerTheBarsCount) {
    loadField();
    auto& bar = behaviour<combat::EnemyHpBar>("enemyhppbr");
    const std::pair<const char*, float> worth[] = {{"new_blademan", 20}, {"new_pistolman", 40}, {"new_bombman", 60},
                                                   {"new_gunman", 60},   {"new_sawman", 200},   {"tank", 300},
                                                   {"zombie1(Clone)", 0}, {"gate", 0}};
    for (auto [name, value] : worth) {
        // Refilled for each name so that losses do not add up: a tank, for example, takes 1000 to
        // 700. The message carries the unit's name, and a name without a worth takes nothing.
        bar.HP = 1000;
        world->send(obj("enemyhppbr").id(), "hurt", eng::Value{std::string(name)});
        EXPECT_FLOAT_EQ(bar.HP, 1000 - value) << name;
    }
}

}  // namespace
}  // namespace battletest
