#pragma once
// `gatebreaker --balance [--runs N] [--levels LIST] [--out DIR] [--jobs N] [--seed N]`: every chosen
// level played N times by every policy at every upgrade tier (0: none, 3: half, 6: full), each
// battle a run of this same binary (`--bot ... --seed S --data-dir D`, fork and exec) whose result
// line comes back on a pipe; as many at once as the machine has cores. The seeds are the base seed
// (--seed, default 1) plus the run's number 0..N-1, the same for every level, policy and tier, so
// that those compare over the same draws. A progress bar on standard error; at the end
// DIR/report.html (bot/BalanceReport.h) and DIR/runs.jsonl, one result line per run.
//
// Exit status 0 when every run gave its result, 1 when some could not (the report says how many;
// the last line each wrote on its standard error is shown).
#include <cstdint>
#include <string>
#include <vector>

#include "GameApp.h"

namespace app {

class BalanceRun {
public:
    static constexpr int kTiers[] = {0, 3, 6};
    static constexpr const char* kPolicies[] = {"greedy", "balanced", "strikes-first"};

    struct Job {
        int level = 0;
        std::string policy;
        int tier = 0;
        std::uint64_t seed = 0;
    };
    // Every battle of the report, level by level, then policy, tier and run.
    static std::vector<Job> jobs(const Options& options);
    // The words after the program's name that play one battle.
    static std::vector<std::string> childArgs(const Job& job, const std::string& dataDir);

    // `self`: argv[0], used when /proc/self/exe cannot be read.
    static int run(const Options& options, const std::string& self);
};

}  // namespace app
