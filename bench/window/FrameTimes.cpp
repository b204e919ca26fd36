/*
 * Sorts a copy of the times for each query and interpolates linearly between the two nearest.
 */
#include "FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace bench {

double FrameTimes::quantile(double q) const {
    if (times_.empty()) return 0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Four times and q = 0.5 give position 1.5, halfway between sorted[1] and sorted[2].
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - static_cast<double>(lo));
}

}  // namespace bench
