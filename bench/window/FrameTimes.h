#pragma once
// Wall-clock times of single frames, in microseconds, and their order statistics.
#include <vector>

namespace bench {

class FrameTimes {
public:
    void add(double micros) { times_.push_back(micros); }
    std::size_t count() const { return times_.size(); }
    // The q-quantile (0.5 the median) of the times added; 0 when there are none.
    double quantile(double q) const;

private:
    std::vector<double> times_;
};

}  // namespace bench
