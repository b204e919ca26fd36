#pragma once
// Charts drawn as SVG text, to stand inline in an HTML page: grouped bars (one group per label
// along x, one bar per series) and lines (one line per series over the labels along x). Every text
// in them is escaped; a value that is not finite draws nothing and shows as "n/a" in its tooltip.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bot {

class SvgChart {
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 320;

    struct Series {
        std::string name;
        std::vector<double> values;  // one per label along x
    };

    // `yMax`: the top of the scale (none: the largest value, rounded up to a round number).
    static std::string bars(const std::string& title, const std::vector<std::string>& labels,
                            const std::vector<Series>& series, const std::string& unit,
                            std::optional<double> yMax = std::nullopt);
    static std::string lines(const std::string& title, const std::vector<std::string>& labels,
                             const std::vector<Series>& series, const std::string& unit,
                             std::optional<double> yMax = std::nullopt);

    // Text for XML and HTML: & < > " ' as entities.
    static std::string escape(std::string_view text);
    // A number as the charts and tables show it: whole numbers plain, else one decimal.
    static std::string number(double v);
    // The round number at or above v (1, 2, 2.5 or 5 times a power of ten); 1 for v <= 0.
    static double roundUp(double v);
};

}  // namespace bot
