// The aeroplane: its sorties (bombs every 25 steps, turns only when a bomb is due, three turns a
// sortie, back at its start), the way its speed carries over into the next sortie, and waiting
// for "startMove".
#include "StrikeFixture.h"

#include <cmath>
#include <unordered_set>

#include "combat/Plane.h"
#include "engine/Body.h"

namespace {

using combat::Plane;

struct Drop {
    int step;      // steps since "startMove"
    float x;       // where the bomb was let go
    float scaleX;  // the bomb's facing
    float speed;   // the plane's speed once that step was done
};

struct Sortie {
    std::vector<Drop> drops;
    std::vector<int> turnSteps;  // steps whose drop came with a turn
    int steps = 0;               // steps until the plane stopped
};

class StrikePlaneTest : public striketest::StrikeTest {
protected:
    Plane& plane() { return behaviour<Plane>("plane"); }

    // Starts a sortie and follows it step by step until the plane rests.
    Sortie fly() {
        Sortie s;
        std::unordered_set<eng::ObjectId> seen;
        for (eng::ObjectId id : clonesOf("airbomb")) seen.insert(id);
        startMove("plane");
        while (plane().canmove && s.steps < 2000) {
            const float speedBefore = plane().speed;
            steps(1);
            ++s.steps;
            for (eng::ObjectId id : clonesOf("airbomb")) {
                if (!seen.insert(id).second) continue;
                const eng::GameObject& bomb = *world->get(id);
                // A freshly dropped bomb has fallen one step at most.
                s.drops.push_back({s.steps, bomb.position().x, bomb.localScale().x, plane().speed});
                EXPECT_EQ(bomb.get<eng::Body>()->type(), eng::Body::Type::dynamic);
            }
            if (plane().speed != speedBefore) s.turnSteps.push_back(s.steps);
        }
        return s;
    }
};

TEST_F(StrikePlaneTest, WaitsForStartMove) {
    const eng::Vec3 at = pos("plane");
    steps(200);
    EXPECT_EQ(pos("plane"), at);
    EXPECT_TRUE(clonesOf("airbomb").empty());
    EXPECT_EQ(played("plane"), 0);
}

TEST_F(StrikePlaneTest, SortiesDropEveryTwentyFiveStepsTurnThreeTimesAndEndAtTheStart) {
    const eng::Vec3 start = plane().startPos;
    EXPECT_EQ(start, pos("plane"));

    struct Case {
        float firstSpeed;    // the speed the sortie starts with
        int firstTurnDrop;  // which drop (from 1) comes with the first turn; 0: a later one
        float firstBombFacing;
    };
    // The first sortie heads out first; the second starts with the speed the first left
    // (heading back), so it turns at its very first drop and that bomb already faces out.
    const Case cases[] = {{+0.1f, 0, 1.0f}, {-0.1f, 1, 1.0f}};
    int soundsBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstSpeed);
        ASSERT_FLOAT_EQ(plane().speed, c.firstSpeed);
        const Sortie s = fly();
        ASSERT_FALSE(plane().canmove) << "the plane never came back";

        // One bomb every 25 steps from the 25th, the last in the step of the third turn.
        ASSERT_FALSE(s.drops.empty());
        for (std::size_t i = 0; i < s.drops.size(); ++i) EXPECT_EQ(s.drops[i].step, 25 * static_cast<int>(i + 1));
        ASSERT_EQ(s.turnSteps.size(), 3u);
        for (int t : s.turnSteps) EXPECT_EQ(t % 25, 0) << "turned between drops, in step " << t;
        EXPECT_EQ(s.turnSteps.back(), s.drops.back().step);
        if (c.firstTurnDrop) {
            EXPECT_EQ(s.turnSteps.front(), 25 * c.firstTurnDrop);
        }

        // Bombs face the flight, a turn coming first; the last one is dropped at the start.
        for (const Drop& d : s.drops) EXPECT_EQ(d.scaleX, d.speed > 0 ? 1.0f : -1.0f) << "step " << d.step;
        EXPECT_EQ(s.drops.front().scaleX, c.firstBombFacing);
        EXPECT_NEAR(s.drops.back().x, start.x, 0.02f);
        // Far turns happen past x = 4, return turns below the start; nothing is dropped beyond.
        float lo = 1e9f, hi = -1e9f;
        for (const Drop& d : s.drops) lo = std::min(lo, d.x), hi = std::max(hi, d.x);
        EXPECT_GT(hi, Plane::kFarEdge);
        EXPECT_LT(hi, Plane::kFarEdge + 2.5f + 0.02f);
        EXPECT_LT(lo, start.x + 0.02f);

        // It rests one step from the start, on the side its speed points to, facing that way.
        EXPECT_FLOAT_EQ(plane().speed, -c.firstSpeed);
        EXPECT_NEAR(pos("plane").x, start.x + plane().speed, 1e-4f);
        EXPECT_FLOAT_EQ(pos("plane").y, start.y);
        EXPECT_EQ(plane().nTime, 0);
        EXPECT_EQ(plane().gap, Plane::kBombGap);
        EXPECT_EQ(obj("plane").localScale().x, plane().speed > 0 ? 1.0f : -1.0f);
        // "plane" at the start and at each turn.
        EXPECT_EQ(played("plane") - soundsBefore, 4);
        soundsBefore = played("plane");

        // At rest it stays put and drops nothing.
        const std::size_t bombs = clonesOf("airbomb").size();
        const eng::Vec3 rest = pos("plane");
        steps(60);
        EXPECT_EQ(pos("plane"), rest);
        EXPECT_EQ(clonesOf("airbomb").size(), bombs);
    }
}

TEST_F(StrikePlaneTest, StartMoveInFlightOnlyReplaysTheSound) {
    startMove("plane");
    steps(40);
    const eng::Vec3 at = pos("plane");
    const int gapBefore = plane().gap;
    startMove("plane");
    EXPECT_EQ(pos("plane"), at);
    EXPECT_EQ(plane().gap, gapBefore);
    EXPECT_EQ(plane().nTime, 0);
    EXPECT_EQ(played("plane"), 2);
}

}  // namespace
