#pragma once
// Reading a line of the local leaderboard's card, whose columns are padded with figure spaces.
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>

namespace gbtest {

// The rank ("1.") and the score of a board line.
inline std::pair<std::string, std::int64_t> rankAndScore(const std::string& line) {
    std::string plain;
    for (std::size_t k = 0; k < line.size();) {
        const bool figureSpace = line.compare(k, 3, "\xE2\x80\x87") == 0;
        plain += figureSpace ? ' ' : line[k];
        k += figureSpace ? 3 : 1;
    }
    std::istringstream words(plain);
    std::pair<std::string, std::int64_t> out;
    words >> out.first >> out.second;
    return out;
}

}  // namespace gbtest
