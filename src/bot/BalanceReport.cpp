/*
 * Turns a list of bot battle results into one HTML string: charts first, then a table of means,
 * then a row per run. The distinct levels, policies, tiers and kinds found in the results become
 * the axes, and the charts and the table of means walk those axes, select the matching runs by a
 * linear scan and average a measure over them. Selections hold pointers into the caller's vector,
 * which must stay alive and unchanged until the page is built. A selection without runs yields NaN
 * instead of a number, and the charts are handed that value as it is.
 */
#include "bot/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "bot/BattleTally.h"
#include "bot/SvgChart.h"

namespace bot {

namespace {

// Policies named here come first, in this order; any other policy follows alphabetically, and a
// listed one that no run used is left out.
constexpr const char* kPolicyOrder[] = {"greedy", "balanced", "strikes-first"};
// Stands for "no runs", which differs from a true mean of 0. NaN compares unequal even to itself,
// so test for it with std::isnan, not with ==.
const double kNone = std::numeric_limits<double>::quiet_NaN();

using Runs = std::vector<const BotResult*>;
using Pick = std::function<bool(const BotResult&)>;
using Measure = std::function<double(const BotResult&)>;

// Text put straight into the page goes through this, since a bare < or & would be read as markup.
std::string esc(const std::string& s) { return SvgChart::escape(s); }

// Averages the measure over the runs; an empty selection gives kNone, so a missing combination is
// not mistaken for a mean of 0.
double mean(const Runs& runs, const Measure& m) {
    if (runs.empty()) return kNone;
    double sum = 0;
    for (const BotResult* r : runs) sum += m(*r);
    return sum / static_cast<double>(runs.size());
}

// Each run contributes 100 or 0, so the mean is already a percentage: 3 wins in 4 runs give 300 /
// 4 = 75. A run that timed out counts as not won.
double winRate(const Runs& runs) { return mean(runs, [](const BotResult& r) { return r.won ? 100.0 : 0.0; }); }

// The distinct values found in the runs, in display order. Labels, series and table columns all
// follow these vectors, so reordering one here reorders it across the whole page.
struct Axes {
    std::vector<int> levels;
    std::vector<std::string> policies;
    std::vector<int> tiers;
    std::vector<std::string> heroes;
    std::vector<std::string> zombies;
};

// Collects the values through sets, which drop duplicates and sort, then copies them out in
// display order. A kind is taken from the map keys, so it gets a column even if its count is 0.
Axes axesOf(const std::vector<BotResult>& runs) {
    Axes a;
    std::set<int> levels, tiers;
    std::set<std::string> policies, heroes, zombies;
    for (const BotResult& r : runs) {
        levels.insert(r.level);
        tiers.insert(r.tier);
        policies.insert(r.policy);
        for (const auto& [k, n] : r.hired) heroes.insert(k);
        for (const auto& [k, n] : r.kills) zombies.insert(k);
    }
    // Campaign nights in order, the endless mode last.
    for (int l : levels)
        if (l >= 0) a.levels.push_back(l);
    // A second pass puts the negative codes behind the others: levels -2, 0 and 3 come out as 0,
    // 3, -2.
    for (int l : levels)
        if (l < 0) a.levels.push_back(l);
    // erase() returns how many elements it removed, so a known policy is moved out of the set only
    // if it occurred. What remains is appended afterwards and nothing appears twice: balanced,
    // greedy and "x" become greedy, balanced, "x".
    for (const char* p : kPolicyOrder)
        if (policies.erase(p)) a.policies.push_back(p);
    a.policies.insert(a.policies.end(), policies.begin(), policies.end());
    a.tiers.assign(tiers.begin(), tiers.end());
    // The same method for heroes: known kinds in hire icon order, then the rest alphabetically.
    for (const std::string& h : BattleTally::heroKinds())
        if (heroes.erase(h)) a.heroes.push_back(h);
    a.heroes.insert(a.heroes.end(), heroes.begin(), heroes.end());
    a.zombies.assign(zombies.begin(), zombies.end());
    return a;
}

// Returns pointers to the caller's elements, not copies, in their original order. Never pass a
// temporary vector and keep the result, as the pointers would dangle.
Runs select(const std::vector<BotResult>& runs, const Pick& pick) {
    Runs out;
    for (const BotResult& r : runs)
        if (pick(r)) out.push_back(&r);
    return out;
}

std::string tierName(int tier) {
    const char* what = tier == 0 ? " (no upgrades)" : tier == 3 ? " (half)" : tier == 6 ? " (full)" : "";
    return "tier " + std::to_string(tier) + what;
}

// A kind missing from a run's map counts as 0, so battles without it still lower the mean.
int countOf(const std::map<std::string, int>& m, const std::string& k) {
    const auto it = m.find(k);
    return it == m.end() ? 0 : it->second;
}

// Bars: one group per level, one bar per policy, of `measure` over the runs that `pick` keeps.
std::string levelChart(const std::vector<BotResult>& runs, const Axes& a, const std::string& title, const std::string& unit,
                       const Pick& pick, const std::function<double(const Runs&)>& measure, std::optional<double> top) {
    // Labels and values both walk a.levels, which pairs the nth value with the nth label.
    std::vector<std::string> labels;
    for (int l : a.levels) labels.push_back(BalanceReport::levelName(l));
    std::vector<SvgChart::Series> series;
    for (const std::string& p : a.policies) {
        SvgChart::Series s{p, {}};
        // A level without matching runs still adds a value (NaN), because skipping it would shift
        // the later values under the wrong labels.
        for (int l : a.levels)
            s.values.push_back(measure(select(runs, [&](const BotResult& r) { return r.policy == p && r.level == l && pick(r); })));
        series.push_back(std::move(s));
    }
    return SvgChart::bars(title, labels, series, unit, top);
}

// Bars: one group per kind, one bar per policy, of the mean count per battle.
std::string kindChart(const std::vector<BotResult>& runs, const Axes& a, const std::vector<std::string>& kinds, const std::string& title,
                      const std::function<const std::map<std::string, int>&(const BotResult&)>& counts) {
    std::vector<SvgChart::Series> series;
    for (const std::string& p : a.policies) {
        // Selected once per policy and reused for every kind. The mean covers all battles of the
        // policy, so counts of 2, 0 and 1 give 1 per battle.
        const Runs mine = select(runs, [&](const BotResult& r) { return r.policy == p; });
        SvgChart::Series s{p, {}};
        for (const std::string& k : kinds) s.values.push_back(mean(mine, [&](const BotResult& r) { return countOf(counts(r), k); }));
        series.push_back(std::move(s));
    }
    return SvgChart::bars(title, kinds, series, "per battle", std::nullopt);
}

// The SVG goes in unescaped because it is markup itself.
std::string figure(const std::string& svg) { return "<figure>\n" + svg + "</figure>\n"; }

}  // namespace

// Only -2 is named endless; any other code keeps its number, so -1 reads "level -1".
std::string BalanceReport::levelName(int level) { return level == -2 ? "endless" : "level " + std::to_string(level); }

// Uses the raw level code, not its display name, so an endless run gets "--level -2". The text is
// not escaped here; the page does that when it inserts it.
std::string BalanceReport::replayCommand(const BotResult& r) {
    return "gatebreaker --bot " + r.policy + " --level " + std::to_string(r.level) + " --tier " + std::to_string(r.tier) +
           " --seed " + std::to_string(r.seed);
}

std::string BalanceReport::html(const std::vector<BotResult>& runs, const About& about) {
    // Taken from all runs, not per chart, so every chart shows the same policies in the same order
    // even where a tier lacks some of them.
    const Axes a = axesOf(runs);
    const auto all = [](const BotResult&) { return true; };
    std::string h =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Gatebreaker balance report</title>\n"
        "<style>body{font-family:sans-serif;margin:24px;color:#222}figure{display:inline-block;margin:8px}"
        "table{border-collapse:collapse;font-size:13px}td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}"
        "th{background:#f0f0f0}td.t{text-align:left}code{font-size:12px}</style>\n</head>\n<body>\n"
        "<h1>Gatebreaker balance report</h1>\n";
    h += "<p>" + std::to_string(runs.size()) + " battles played by the bot in " + esc(SvgChart::number(about.wallSeconds)) +
         " s of wall time, " + std::to_string(about.jobs) + " at once" + (about.machine.empty() ? "" : " on " + esc(about.machine)) +
         ".";
    if (about.failedRuns > 0) h += " <strong>" + std::to_string(about.failedRuns) + " runs gave no result.</strong>";
    h += "</p>\n<p>Made by <code>" + esc(about.command) + "</code>. Every run below can be played again with the command line in its row"
         " (add <code>--data-dir DIR</code> to keep its store; without it the run uses a temporary one).</p>\n";

    h += "<h2>Win rates</h2>\n";
    // One chart per tier, each given 100 as its top, the highest value a win rate can reach.
    for (int t : a.tiers)
        h += figure(levelChart(runs, a, "Win rate by level, " + tierName(t), "% won", [t](const BotResult& r) { return r.tier == t; },
                               winRate, 100.0));
    std::vector<std::string> tierLabels;
    for (int t : a.tiers) tierLabels.push_back(tierName(t));
    std::vector<SvgChart::Series> byLevel, byPolicy;
    // These rates pool runs rather than averaging the policies' rates: 10 runs all won and 30 all
    // lost give 25, not 50. A policy with more runs therefore weighs more.
    for (int l : a.levels) {
        SvgChart::Series s{levelName(l), {}};
        for (int t : a.tiers) s.values.push_back(winRate(select(runs, [&](const BotResult& r) { return r.level == l && r.tier == t; })));
        byLevel.push_back(std::move(s));
    }
    // The same pooling the other way round, over all levels.
    for (const std::string& p : a.policies) {
        SvgChart::Series s{p, {}};
        for (int t : a.tiers) s.values.push_back(winRate(select(runs, [&](const BotResult& r) { return r.policy == p && r.tier == t; })));
        byPolicy.push_back(std::move(s));
    }
    h += figure(SvgChart::lines("Win rate by upgrade tier, per level (all policies)", tierLabels, byLevel, "% won", 100.0));
    h += figure(SvgChart::lines("Win rate by upgrade tier, per policy (all levels)", tierLabels, byPolicy, "% won", 100.0));

    h += "<h2>Battles</h2>\n";
    h += figure(levelChart(runs, a, "Battle length (all tiers)", "game seconds", all,
                           [](const Runs& r) { return mean(r, [](const BotResult& x) { return x.seconds; }); }, std::nullopt));
    h += figure(levelChart(runs, a, "Final score (all tiers)", "points", all,
                           [](const Runs& r) { return mean(r, [](const BotResult& x) { return x.score; }); }, std::nullopt));
    h += figure(levelChart(runs, a, "Crystals earned (all tiers)", "crystals", all,
                           [](const Runs& r) { return mean(r, [](const BotResult& x) { return x.crystals; }); }, std::nullopt));
    // The lambda must spell out its reference return type. Without it the lambda would return a
    // copy of the map, and the reference passed on would outlive that copy.
    h += figure(kindChart(runs, a, a.heroes, "Heroes hired by kind (all levels and tiers)",
                          [](const BotResult& r) -> const std::map<std::string, int>& { return r.hired; }));
    h += figure(kindChart(runs, a, a.zombies, "Kills by zombie kind (all levels and tiers)",
                          [](const BotResult& r) -> const std::map<std::string, int>& { return r.kills; }));

    h += "<h2>The numbers</h2>\n<p>Means per battle; battle length in game seconds.</p>\n<table>\n<tr><th>level</th><th>policy</th><th>tier</th>"
         "<th>runs</th><th>won</th><th>lost</th><th>% won</th><th>length</th><th>score</th><th>crystals</th>";
    // The header cells for kinds must follow the same vectors, in the same order, as the row cells
    // further down, or the numbers land under the wrong kind.
    for (const std::string& k : a.heroes) h += "<th>hired " + esc(k) + "</th>";
    for (const std::string& k : a.zombies) h += "<th>killed " + esc(k) + "</th>";
    h += "</tr>\n";
    for (int l : a.levels)
        for (const std::string& p : a.policies)
            for (int t : a.tiers) {
                const Runs g = select(runs, [&](const BotResult& r) { return r.level == l && r.policy == p && r.tier == t; });
                // A combination nobody played gets no row, so the means below always have at least
                // one run.
                if (g.empty()) continue;
                const auto won = std::count_if(g.begin(), g.end(), [](const BotResult* r) { return r->won; });
                // Counted separately from the wins because a run can be neither: 10 runs with 6
                // won and 3 lost leave one that timed out, and 60 % won.
                const auto lost = std::count_if(g.begin(), g.end(), [](const BotResult* r) { return r->lost; });
                h += "<tr><td class=\"t\">" + esc(levelName(l)) + "</td><td class=\"t\">" + esc(p) + "</td><td>" + std::to_string(t) +
                     "</td><td>" + std::to_string(g.size()) + "</td><td>" + std::to_string(won) + "</td><td>" + std::to_string(lost) +
                     "</td><td>" + SvgChart::number(winRate(g)) + "</td><td>" +
                     SvgChart::number(mean(g, [](const BotResult& r) { return r.seconds; })) + "</td><td>" +
                     SvgChart::number(mean(g, [](const BotResult& r) { return r.score; })) + "</td><td>" +
                     SvgChart::number(mean(g, [](const BotResult& r) { return r.crystals; })) + "</td>";
                // A kind absent from the group still gets a cell with 0, which keeps every row as
                // wide as the header.
                for (const std::string& k : a.heroes)
                    h += "<td>" + SvgChart::number(mean(g, [&](const BotResult& r) { return countOf(r.hired, k); })) + "</td>";
                for (const std::string& k : a.zombies)
                    h += "<td>" + SvgChart::number(mean(g, [&](const BotResult& r) { return countOf(r.kills, k); })) + "</td>";
                h += "</tr>\n";
            }
    h += "</table>\n";

    h += "<h2>Every run</h2>\n<table>\n<tr><th>level</th><th>policy</th><th>tier</th><th>seed</th><th>result</th><th>length</th>"
         "<th>score</th><th>crystals</th><th>actions</th><th>play it again</th></tr>\n";
    // Rows keep the order of the caller's vector. A run neither won nor lost is shown as a time
    // out.
    for (const BotResult& r : runs)
        h += "<tr><td class=\"t\">" + esc(levelName(r.level)) + "</td><td class=\"t\">" + esc(r.policy) + "</td><td>" + std::to_string(r.tier) +
             "</td><td>" + std::to_string(r.seed) + "</td><td class=\"t\">" + (r.won ? "won" : r.lost ? "lost" : "time out") + "</td><td>" +
             std::to_string(r.seconds) + "</td><td>" + std::to_string(r.score) + "</td><td>" + std::to_string(r.crystals) + "</td><td>" +
             std::to_string(r.actions) + "</td><td class=\"t\"><code>" + esc(replayCommand(r)) + "</code></td></tr>\n";
    h += "</table>\n</body>\n</html>\n";
    return h;
}

}  // namespace bot
