#pragma once
// The seeded random source. The same seed gives the same draws on every run.
#include <cstdint>
#include <random>
#include <string>

namespace eng {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    // Any 64-bit seed, each its own sequence: one below 2^32 seeds as seed() does, a wider one
    // through both its halves (so no two seeds fold into one).
    void seedWide(std::uint64_t s) {
        if (s <= UINT32_MAX) return seed(static_cast<std::uint32_t>(s));
        std::seed_seq halves{static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(s >> 32)};
        gen_.seed(halves);
    }

    // A whole number in [lo, hi): the upper bound is never drawn. lo when the range is empty.
    int range(int lo, int hi);
    // A number in [lo, hi]: both ends can be drawn.
    float range(float lo, float hi);
    // A number in [0, 1].
    float value();

    // The whole state of the source as text (a recorded battle continues the same draws from it),
    // and back: false, with the state unchanged, for text that is not such a state.
    std::string state() const;
    bool restore(const std::string& text);

private:
    std::mt19937 gen_;
};

}  // namespace eng
