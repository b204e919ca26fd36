// Counts and scores stop at the int bounds instead of wrapping.
#include <gtest/gtest.h>

#include <climits>

#include "core/Tally.h"

using core::Tally;

namespace {

TEST(Tally, SumsStopAtTheIntBounds) {
    struct Case {
        int a;
        int b;
        int sum;
        int difference;
    };
    // Each row checks both operations on one pair. In the last, -1 - INT_MAX is exactly INT_MIN,
    // so that bound is reached without clamping.
    const Case cases[] = {
        {5, 7, 12, -2},
        {INT_MAX, 1, INT_MAX, INT_MAX - 1},
        {INT_MAX, INT_MAX, INT_MAX, 0},
        {INT_MIN, -1, INT_MIN, INT_MIN + 1},
        {INT_MIN, 1, INT_MIN + 1, INT_MIN},
        {0, INT_MIN, INT_MIN, INT_MAX},   // -INT_MIN has no int
        {-1, INT_MAX, INT_MAX - 1, INT_MIN},
    };
    for (const Case& c : cases) {
        // The operands name the failing row, and the loop goes on to the others.
        EXPECT_EQ(Tally::add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(Tally::sub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
    // 2^40 has 32 zero low bits: narrowed to int before the clamp it would give 0, not 6.
    EXPECT_EQ(Tally::clamp(1LL << 40, 0, 6), 6);
    EXPECT_EQ(Tally::clamp(-(1LL << 40), 0, 6), 0);
    EXPECT_EQ(Tally::clamp(3, 0, 6), 3);
}

}  // namespace
