// The balance report written from fixed numbers: the table holds them, every chart is an inline
// SVG, text from the runs is escaped, and each run's row carries the command line that replays it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "bot/BalanceReport.h"
#include "bot/BotResult.h"
#include "bot/SvgChart.h"

namespace {

using bot::BotResult;

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::vector<BotResult> fixedRuns() {
    BotResult a;
    a.policy = "greedy";
    a.level = 0;
    a.tier = 0;
    a.seed = 11;
    a.won = true;
    a.seconds = 30;
    a.score = 1000;
    a.crystals = 7;
    a.hired = {{"blademan", 3}};
    a.kills = {{"<zomb&ie>", 2}};
    BotResult b = a;
    b.seed = 12;
    b.won = false;
    b.lost = true;
    b.seconds = 50;
    b.score = 2000;
    b.crystals = 0;
    b.hired = {{"blademan", 5}};
    BotResult c = a;
    c.policy = "balanced";
    c.level = 3;
    c.tier = 6;
    c.seed = 13;
    return {a, b, c};
}

TEST(BalanceReport, HoldsTheTableAnSvgPerChartAndEscapesTheRunsText) {
    bot::BalanceReport::About about;
    about.command = "gatebreaker --balance --out <dir>";
    about.wallSeconds = 12.5;
    about.jobs = 4;
    const std::string html = bot::BalanceReport::html(fixedRuns(), about);

    // A chart of win rates per tier (0 and 6 here), the two tier curves, then length, score,
    // crystals, hires and kills.
    EXPECT_EQ(count(html, "<svg "), 2u + 2u + 5u);
    EXPECT_EQ(count(html, "<svg "), count(html, "</svg>"));
    // Level 0, greedy, tier 0: 2 runs, 1 won, 1 lost, 50 % won, 40 s, score 1500, 3.5 crystals,
    // 4 blademen and 2 kills of the strange kind a battle.
    EXPECT_NE(html.find("<tr><td class=\"t\">level 0</td><td class=\"t\">greedy</td><td>0</td><td>2</td><td>1</td><td>1</td>"
                        "<td>50</td><td>40</td><td>1500</td><td>3.5</td><td>4</td><td>2</td></tr>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<td class=\"t\">balanced</td><td>6</td><td>1</td><td>1</td><td>0</td><td>100</td>"), std::string::npos);
    // Text from the runs and the command line never opens a tag.
    EXPECT_EQ(html.find("<zomb&ie>"), std::string::npos);
    EXPECT_NE(html.find("killed &lt;zomb&amp;ie&gt;"), std::string::npos);
    EXPECT_EQ(html.find("<dir>"), std::string::npos);
    EXPECT_NE(html.find("--out &lt;dir&gt;"), std::string::npos);
    // Every run, with its seed and the line that plays it again.
    for (const char* line : {"gatebreaker --bot greedy --level 0 --tier 0 --seed 11", "gatebreaker --bot greedy --level 0 --tier 0 --seed 12",
                             "gatebreaker --bot balanced --level 3 --tier 6 --seed 13"})
        EXPECT_EQ(count(html, line), 1u) << line;
}

TEST(BalanceReport, ResultLinesReadBackAndOtherTextIsRefused) {
    for (const BotResult& r : fixedRuns()) {
        const std::optional<BotResult> back = BotResult::parse(r.toJson().dump());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->toJson(), r.toJson());
    }
    for (const char* bad : {"", "line 3: no object 'Icons/h1'", "{\"policy\": \"greedy\"}", "{\"policy\": 1, \"level\": 0, \"won\": true, "
                                                                                            "\"lost\": false, \"seconds\": 1, \"score\": 1, \"crystals\": 0}"})
        EXPECT_FALSE(BotResult::parse(bad)) << bad;
}

TEST(BalanceReport, ChartScalesEndOnRoundNumbers) {
    const struct {
        double in, top;
    } cases[] = {{0, 1}, {-3, 1}, {0.7, 1}, {1, 1}, {1.1, 2}, {2.2, 2.5}, {3, 5}, {7, 10}, {83, 100}, {1500, 2000}, {2600, 5000}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(bot::SvgChart::roundUp(c.in), c.top) << c.in;
}

}  // namespace
