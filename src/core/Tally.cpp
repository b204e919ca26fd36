/*
 * Widens the first operand to long long, so the exact sum or difference exists before clamp
 * narrows it.
 */
#include "core/Tally.h"

namespace core {

int Tally::add(int a, int b) { return clamp(static_cast<long long>(a) + b, kMin, kMax); }

int Tally::sub(int a, int b) { return clamp(static_cast<long long>(a) - b, kMin, kMax); }

int Tally::clamp(long long value, int lo, int hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return static_cast<int>(value);
}

}  // namespace core
