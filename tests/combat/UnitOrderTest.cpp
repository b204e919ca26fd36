// The drawing order of a unit from its height: lower units draw in front, and a height far off the
// field or not finite still gives an order in range (a float beyond int is undefined to convert).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "combat/UnitCommon.h"

namespace {

TEST(UnitOrderTest, OrderFollowsTheHeightAndStaysInRange) {
    struct Case {
        float y;
        int order;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.0f, 500},       {-0.3f, 530},     {1.25f, 375},  // on the lane: one step per hundredth of a unit
        {1.0e9f, -999500}, {-1.0e9f, 1000500},             // flung off the field: held at ±10^6
        {inf, 500},        {std::nanf(""), 500},            // not finite: as at height 0
    };
    for (const Case& c : cases) EXPECT_EQ(combat::UnitCommon::orderAt(500, c.y), c.order) << "y = " << c.y;
}

}  // namespace
