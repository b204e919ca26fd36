/*
 * Builds each chart as one SVG string. bars and lines both settle the top of the scale with
 * scaleTop, let frame write the opening tag, title, grid, labels and legend, then add their own
 * shapes and the closing tag. frame and the two drawing methods work out the plot area and slots
 * separately from the same margins, so a change to that geometry has to be made in all three or
 * the shapes drift from their labels.
 */
#include "bot/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bot {

namespace {

constexpr int kLeft = 60, kRight = 160, kTop = 36, kBottom = 44;  // margins, pixels
constexpr int kTicks = 5;
constexpr const char* kColours[] = {"#d9534f", "#2f7ed8", "#5cb85c", "#f0ad4e", "#8e5ea2", "#3cbac8", "#777777", "#c4a000"};

// Colours repeat after the last one: with eight in the table, series 8 is drawn like series 0.
// Bars, lines and legend all pass the series index, which keeps them matched.
const char* colour(std::size_t i) { return kColours[i % (sizeof kColours / sizeof kColours[0])]; }

double scaleTop(const std::vector<SvgChart::Series>& series, std::optional<double> yMax) {
    // A zero or negative yMax is ignored like a missing one. With no positive values either,
    // roundUp(0) gives 1, so the callers' division by the top never meets zero.
    if (yMax && *yMax > 0) return *yMax;
    double most = 0;
    for (const auto& s : series)
        for (double v : s.values)
            if (std::isfinite(v)) most = std::max(most, v);
    return SvgChart::roundUp(most);
}

std::string px(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

// The frame common to both kinds: title, axis, grid and tick labels, legend.
std::string frame(const std::string& title, const std::vector<std::string>& labels, const std::vector<SvgChart::Series>& series,
                  const std::string& unit, double top) {
    // 720 less 60 and 160 leaves a plot 500 wide; 320 less 36 and 44 leaves it 240 high.
    const double plotW = SvgChart::kWidth - kLeft - kRight, plotH = SvgChart::kHeight - kTop - kBottom;
    // The svg element is left open here; bars and lines append their shapes and close it.
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(SvgChart::kWidth) + "\" height=\"" +
                    std::to_string(SvgChart::kHeight) + "\" viewBox=\"0 0 " + std::to_string(SvgChart::kWidth) + " " +
                    std::to_string(SvgChart::kHeight) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    s += "<text x=\"" + std::to_string(kLeft) + "\" y=\"20\" font-size=\"15\" font-weight=\"bold\">" + SvgChart::escape(title) + "</text>\n";
    for (int t = 0; t <= kTicks; ++t) {
        const double v = top * t / kTicks;
        // SVG's y grows downwards, so values are subtracted from the bottom edge: tick 0 lies at
        // 276, tick 5 at 36, with 48 pixels between neighbours.
        const double y = kTop + plotH - plotH * t / kTicks;
        s += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + px(y) + "\" x2=\"" + px(kLeft + plotW) + "\" y2=\"" + px(y) +
             "\" stroke=\"" + (t == 0 ? "#333333" : "#dddddd") + "\"/>\n";
        s += "<text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + px(y + 4) + "\" text-anchor=\"end\">" +
             SvgChart::escape(SvgChart::number(v)) + "</text>\n";
    }
    s += "<text x=\"14\" y=\"" + px(kTop + plotH / 2) + "\" text-anchor=\"middle\" transform=\"rotate(-90 14 " + px(kTop + plotH / 2) +
         ")\">" + SvgChart::escape(unit) + "</text>\n";
    const std::size_t n = std::max<std::size_t>(labels.size(), 1);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double slot = plotW / static_cast<double>(n);
        // The middle of the slot: two labels get 250 pixels each and stand at 185 and 435.
        const double x = kLeft + slot * (static_cast<double>(i) + 0.5);
        s += "<text x=\"" + px(x) + "\" y=\"" + px(kTop + plotH + 18) + "\" text-anchor=\"middle\">" + SvgChart::escape(labels[i]) + "</text>\n";
    }
    for (std::size_t k = 0; k < series.size(); ++k) {
        // Legend rows stand 18 pixels apart in the right margin, starting at x 576, clear of the
        // plot.
        const double y = kTop + 8 + 18.0 * static_cast<double>(k);
        const double x = kLeft + plotW + 16;
        s += "<rect x=\"" + px(x) + "\" y=\"" + px(y - 9) + "\" width=\"12\" height=\"12\" fill=\"" + colour(k) + "\"/>\n";
        s += "<text x=\"" + px(x + 18) + "\" y=\"" + px(y + 1) + "\">" + SvgChart::escape(series[k].name) + "</text>\n";
    }
    return s;
}

}  // namespace

std::string SvgChart::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Each source character is handled once, so the ampersand of an entity just written is not
        // escaped again; calling this on already escaped text would double it.
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string SvgChart::number(double v) {
    if (!std::isfinite(v)) return "n/a";
    char b[48];
    // The tolerance hides floating-point residue: 3.0000000001 shows as "3", while 2.96 is not
    // whole and shows as "3.0".
    if (std::fabs(v - std::round(v)) < 1e-9) std::snprintf(b, sizeof b, "%.0f", v);
    else std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

double SvgChart::roundUp(double v) {
    // Written as a negation so that NaN, which fails every comparison, also gives 1.
    if (!(v > 0)) return 1;
    // The power of ten at or below v. For 37 it is 10; the candidates 10, 20 and 25 fall short, so
    // 50 is returned. The slight slack in the comparison keeps a v that is a rounding error above
    // a round number from jumping to the next one.
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * p >= v * (1 - 1e-12)) return m * p;
    return 10 * p;
}

std::string SvgChart::bars(const std::string& title, const std::vector<std::string>& labels, const std::vector<Series>& series,
                           const std::string& unit, std::optional<double> yMax) {
    const double top = scaleTop(series, yMax);
    std::string s = frame(title, labels, series, unit, top);
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    const double slot = plotW / static_cast<double>(std::max<std::size_t>(labels.size(), 1));
    // A group fills 80% of its slot, with a tenth left free on either side. Two labels and two
    // series give slots of 250 and bars of 100, so the first group starts at 85 and 185.
    const double barW = slot * 0.8 / static_cast<double>(std::max<std::size_t>(series.size(), 1));
    for (std::size_t k = 0; k < series.size(); ++k) {
        // Both bounds are needed: a short series leaves its last slots empty, and values beyond
        // the labels are ignored.
        for (std::size_t i = 0; i < labels.size() && i < series[k].values.size(); ++i) {
            const double v = series[k].values[i];
            if (!std::isfinite(v)) continue;
            // A value above the top is drawn at full height and a negative one at zero height; the
            // tooltip still gives the real number.
            const double h = plotH * std::clamp(v / top, 0.0, 1.0);
            const double x = kLeft + slot * static_cast<double>(i) + slot * 0.1 + barW * static_cast<double>(k);
            // One pixel is taken off the width to leave a gap between neighbouring bars.
            s += "<rect x=\"" + px(x) + "\" y=\"" + px(kTop + plotH - h) + "\" width=\"" + px(barW - 1) + "\" height=\"" + px(h) +
                 "\" fill=\"" + colour(k) + "\"><title>" + escape(series[k].name + ", " + labels[i] + ": " + number(v)) + "</title></rect>\n";
        }
    }
    return s + "</svg>\n";
}

std::string SvgChart::lines(const std::string& title, const std::vector<std::string>& labels, const std::vector<Series>& series,
                            const std::string& unit, std::optional<double> yMax) {
    const double top = scaleTop(series, yMax);
    std::string s = frame(title, labels, series, unit, top);
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    const double slot = plotW / static_cast<double>(std::max<std::size_t>(labels.size(), 1));
    // Points stand at the middle of their label's slot, as bars do, so that no label is cut.
    auto xAt = [&](std::size_t i) { return kLeft + slot * (static_cast<double>(i) + 0.5); };
    for (std::size_t k = 0; k < series.size(); ++k) {
        std::string points;
        for (std::size_t i = 0; i < labels.size() && i < series[k].values.size(); ++i) {
            const double v = series[k].values[i];
            // A skipped value adds no point, so the line runs straight from the point before it to
            // the one after.
            if (!std::isfinite(v)) continue;
            const double y = kTop + plotH - plotH * std::clamp(v / top, 0.0, 1.0);
            points += px(xAt(i)) + "," + px(y) + " ";
            s += "<circle cx=\"" + px(xAt(i)) + "\" cy=\"" + px(y) + "\" r=\"4\" fill=\"" + colour(k) + "\"><title>" +
                 escape(series[k].name + ", " + labels[i] + ": " + number(v)) + "</title></circle>\n";
        }
        // A series with a single value still shows through its circle, since a polyline of one
        // point has no length to stroke.
        if (!points.empty())
            s += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour(k) + "\" stroke-width=\"2\"/>\n";
    }
    return s + "</svg>\n";
}

}  // namespace bot
