#include "engine/Random.h"

#include <sstream>

namespace eng {

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Multiply-shift maps a 32-bit draw onto [0, span) without the bias of a modulo.
    const std::uint64_t r = (static_cast<std::uint64_t>(gen_()) * span) >> 32;
    return static_cast<int>(lo + static_cast<std::int64_t>(r));
}

float Random::value() {
    return static_cast<float>(static_cast<double>(gen_()) / 4294967295.0);
}

float Random::range(float lo, float hi) {
    return lo + (hi - lo) * value();
}

std::string Random::state() const {
    std::ostringstream out;
    out << gen_;
    return out.str();
}

bool Random::restore(const std::string& text) {
    // The generator's own text form: its words of state and its position, separated by spaces.
    if (text.find_first_not_of("0123456789 ") != std::string::npos) return false;
    std::istringstream in(text);
    std::mt19937 g;
    in >> g;
    if (in.fail()) return false;
    in >> std::ws;
    if (!in.eof()) return false;
    gen_ = g;
    return true;
}

}  // namespace eng
