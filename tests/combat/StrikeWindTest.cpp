// The wind: waiting for "startMove", the gust towards the house and its end past x = -5, the
// restart rule (ignored mid-gust, started over within the first unit), and the hurt it does to
// every hero it meets, moving or not.
#include "StrikeFixture.h"

#include "combat/Wind.h"
#include "engine/Sprite.h"

namespace {

using combat::Wind;

class StrikeWindTest : public striketest::StrikeTest {
protected:
    Wind& wind() { return behaviour<Wind>("wind"); }
    bool shown() { return obj("wind").getInChildren<eng::Sprite>(true)->visible; }
    // Steps until the gust has ended.
    void blowOut() {
        for (int i = 0; i < 2000 && wind().canMove; ++i) steps(1);
        ASSERT_FALSE(wind().canMove);
    }
};

TEST_F(StrikeWindTest, WaitsUnseenThenBlowsTowardsTheHouseUntilPastMinusFive) {
    const eng::Vec3 start = wind().startPos;
    EXPECT_EQ(start, pos("wind"));
    steps(100);
    EXPECT_EQ(pos("wind"), start);
    EXPECT_FALSE(shown());

    startMove("wind");
    EXPECT_TRUE(shown());
    EXPECT_TRUE(playing("wind"));
    steps(50);
    EXPECT_NEAR(pos("wind").x, start.x - 50 * Wind::kStep, 1e-3f);
    EXPECT_FLOAT_EQ(pos("wind").y, start.y);

    blowOut();
    EXPECT_LT(pos("wind").x, Wind::kEnd);
    EXPECT_GT(pos("wind").x, Wind::kEnd - Wind::kStep - 1e-4f) << "stops in the step it passes -5";
    EXPECT_FALSE(shown());
    EXPECT_FALSE(playing("wind"));
    const eng::Vec3 rest = pos("wind");
    steps(100);
    EXPECT_EQ(pos("wind"), rest) << "stays where it stopped";
}

TEST_F(StrikeWindTest, StartMoveMidGustIsIgnoredButStartsOverEarlyOrAfterTheEnd) {
    struct Case {
        const char* what;
        int stepsBefore;  // -1: after the gust has ended
        bool restarts;
    };
    const Case cases[] = {
        {"0.5 units in", 25, true},
        {"3 units in", 150, false},
        {"9 units in", 450, false},
        {"after the end", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startMove("wind");
        steps(1);
        ASSERT_TRUE(wind().canMove);
        if (c.stepsBefore < 0) blowOut();
        else steps(c.stepsBefore - 1);
        const float before = pos("wind").x;
        const int sounds = played("wind");

        startMove("wind");
        EXPECT_FLOAT_EQ(pos("wind").x, c.restarts ? wind().startPos.x : before);
        EXPECT_TRUE(wind().canMove);
        EXPECT_EQ(played("wind") - sounds, c.restarts ? 1 : 0);
        blowOut();
    }
}

TEST_F(StrikeWindTest, HurtsEveryHeroItMeetsOnceMovingOrNot) {
    const eng::ObjectId heroes[] = {unitAt(2.0f, -1.35f, "Player"), unitAt(0.0f, -1.25f, "Player"),
                                    unitAt(-2.0f, -1.4f, "Player")};
    const eng::ObjectId zombie = unitAt(1.0f, -1.3f, "enemy");
    steps(5);
    for (eng::ObjectId h : heroes) EXPECT_TRUE(hurtsOf(h).empty()) << "no gust yet";

    startMove("wind");
    blowOut();
    for (eng::ObjectId h : heroes) EXPECT_EQ(hurtsOf(h), std::vector<int>{Wind::kDamage});
    EXPECT_EQ(behaviour<striketest::StrikeHurtProbe>("basement").hurts, std::vector<int>{Wind::kDamage})
        << "the house is on the heroes' side";
    EXPECT_TRUE(hurtsOf(zombie).empty());

    // The spent gust still hurts a hero who walks into it.
    const eng::ObjectId late = unitAt(pos("wind").x + 3.0f, -1.3f, "Player");
    steps(2);
    EXPECT_TRUE(hurtsOf(late).empty());
    world->get(late)->setPosition(pos("wind"));
    steps(2);
    EXPECT_EQ(hurtsOf(late), std::vector<int>{Wind::kDamage});
}

}  // namespace
