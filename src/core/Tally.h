#pragma once
// Arithmetic on the game's counts and scores (crystals, boxes, coins, rage, levels won, kills,
// scores, battle seconds), all held in int. A result never wraps: it stops at the bound it would
// pass, kMax = 2^31-1 above and kMin = -2^31 below. Counts that cannot go below zero are kept there
// by their callers (a purchase checks the balance first); scores and test-mode coins may be
// negative.
#include <climits>

namespace core {

class Tally {
public:
    static constexpr int kMax = INT_MAX;
    static constexpr int kMin = INT_MIN;

    // a + b, stopped at kMax or kMin.
    static int add(int a, int b);
    // a - b, stopped at kMax or kMin.
    static int sub(int a, int b);
    // `value` within lo..hi (lo <= hi).
    static int clamp(long long value, int lo, int hi);
};

}  // namespace core
