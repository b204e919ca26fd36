// The bot through the real binary: a battle played to its end from the command line and from a
// script, the same seed giving the same battle, a small balance report made by runs of the binary
// itself, and the bot's options refused where they are read.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/GameRun.h"
#include "support/ScratchDir.h"

namespace {

using gbtest::GameRun;
using gbtest::runGame;
using nlohmann::json;

// Adds up the values of a JSON object and ignores its keys, so the tests can set a per-kind
// breakdown against a single total: counts of 2 and 3 give 5, and an empty object gives 0.
int sum(const json& counts) {
    int n = 0;
    for (const auto& [k, v] : counts.items()) n += v.get<int>();
    return n;
}

TEST(BotRun, PlaysALevelToItsEndAndTheSameSeedPlaysItAlike) {
    const GameRun r = runGame("", "--bot greedy --level 1 --tier 3 --seed 4");
    ASSERT_EQ(r.status, 0) << r.err;
    // Fatal, because everything below reads the first answer and would index an empty list if the
    // run printed nothing.
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    const json& line = r.lines[0];
    EXPECT_EQ(line["policy"], "greedy");
    EXPECT_EQ(line["level"], 1);
    EXPECT_EQ(line["tier"], 3);
    EXPECT_EQ(line["seed"], 4);
    // Exactly one of the two flags must be true; a battle cut off while undecided would have both
    // false and fail here.
    EXPECT_NE(line["won"], line["lost"]) << "the battle came to an end: " << line.dump();
    EXPECT_EQ(line["crystals"], line["won"] == true ? 7 : 0) << "a first win of the level pays 7";
    EXPECT_GT(line["seconds"].get<int>(), 0);
    EXPECT_GT(sum(line["hired"]), 0);
    EXPECT_GT(sum(line["kills"]), 0);
    // Means at least as many actions as hires: with 5 hires, 5 actions pass and 4 fail.
    EXPECT_GT(line["actions"].get<int>(), sum(line["hired"]) - 1);

    // The raw output is compared, not chosen fields, so any value that varies between runs of one
    // seed, such as a wall-clock time, would break this.
    const GameRun again = runGame("", "--bot greedy --level 1 --tier 3 --seed 4");
    EXPECT_EQ(again.out, r.out);
}

// The first night opens with its tutorial: the bot closes it with the back key and plays on.
TEST(BotRun, TheScriptCommandPlaysTheBattleOnScreen) {
    const GameRun r = runGame("load Game\nclick btnPlay\nbot balanced 600\nget GameData\n", "--headless --script - --seed 9");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u) << r.out;
    EXPECT_EQ(r.lines[0]["policy"], "balanced");
    EXPECT_EQ(r.lines[0]["level"], 0);
    EXPECT_EQ(r.lines[0]["seed"], 9);
    EXPECT_EQ(r.lines[0]["won"], r.lines[1]["isWin"]);
    EXPECT_EQ(r.lines[0]["seconds"], r.lines[1]["timeelaspe"]);
    EXPECT_EQ(r.lines[0]["score"], r.lines[1]["bestScore"]);
    EXPECT_EQ(sum(r.lines[0]["hired"]), r.lines[1]["heroBuild"]) << "every hire by an icon, by kind";
    // The record's enemyKilled includes the gate while the bot's kills by kind leave it out: with
    // the gate destroyed, 31 in the record must match 30 by kind.
    EXPECT_EQ(sum(r.lines[0]["kills"]), r.lines[1]["enemyKilled"].get<int>() - (r.lines[1]["gate_destroyed"] == true ? 1 : 0))
        << "every kill but the gate's, by kind";
}

TEST(BotRun, BalanceWritesTheReportFromRunsOfTheBinary) {
    const gbtest::ScratchDir scratch("balance");
    const std::string out = scratch.file("report");  // made by the run
    // One run of one level for each of three policies at three tiers makes the 9 battles expected
    // below; a new policy or tier changes that number and the lists in the loops.
    const GameRun r = runGame("", "--balance --runs 1 --levels 0 --jobs 3 --seed 21 --out " + out);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("9/9 battles"), std::string::npos) << "the progress bar: " << r.err;
    const std::string html = gbtest::slurp(out + "/report.html");
    EXPECT_NE(html.find("9 battles played by the bot"), std::string::npos);
    // The report must hold the full command for each pairing, with its options in exactly this
    // order.
    for (const char* policy : {"greedy", "balanced", "strikes-first"})
        for (const char* tier : {"0", "3", "6"})
            EXPECT_NE(html.find(std::string("gatebreaker --bot ") + policy + " --level 0 --tier " + tier + " --seed 21"), std::string::npos)
                << policy << " " << tier;
    const std::string lines = gbtest::slurp(out + "/runs.jsonl");
    // Counts line ends, so the last record needs its newline too; without it nine records would
    // count as 8.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 9);
}

TEST(BotRun, BadBotOptionsStopWithStatusTwoAndOneLine) {
    // Each reason is a fragment searched for in the error output, so it may be shorter than the
    // whole message. The script matters only to the cases that pass --script -.
    const struct {
        std::string args, script, reason;
    } cases[] = {
        {"--bot sneaky", "", "--bot needs a policy: greedy, balanced or strikes-first, got 'sneaky'"},
        {"--bot greedy --level 6", "", "--level: expected a level code from 0 to 5, or -2 (endless), got '6'"},
        {"--bot greedy --level -1", "", "got '-1'"},
        {"--bot greedy --tier 7", "", "--tier: expected an upgrade level from 0 to 6, got '7'"},
        {"--level 2", "", "--level goes with --bot"},
        {"--bot greedy --balance", "", "--bot and --balance are two different runs"},
        {"--balance --runs 0", "", "--runs: expected a whole number from 1 to 10000, got '0'"},
        {"--balance --levels 0,,1", "", "--levels: expected level codes from 0 to 5 or -2, joined by commas, got '0,,1'"},
        {"--balance --levels 1,1", "", "--levels: level 1 is named twice"},
        {"--runs 3", "", "--runs goes with --balance"},
        {"--headless --script -", "bot sneaky\n", "line 1: bot: no policy 'sneaky'"},
        {"--headless --script -", "bot greedy inf\n", "line 1: bot: expected a number of game seconds above 0 and at most 86400, got 'inf'"},
        {"--headless --script -", "bot\n", "line 1: expected bot POLICY [SECONDS]"},
    };
    for (const auto& c : cases) {
        const GameRun r = runGame(c.script, c.args);
        // Non-fatal checks let the remaining cases run after one fails, and the arguments in the
        // message tell which one it was.
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.args << ": " << r.err;
    }
}

}  // namespace
