#pragma once
// The balance report: one HTML page from the results of many bot battles. Win rates per level and
// policy (a chart per upgrade tier) and the win rate by tier, the battles' lengths, final scores,
// crystals earned, heroes hired by kind and kills by zombie kind, each a chart drawn inline as SVG;
// then the table of those numbers per level, policy and tier, and every run with its seed and the
// command line that plays it again. Every text from the runs is escaped.
#include <string>
#include <vector>

#include "bot/BotResult.h"

namespace bot {

class BalanceReport {
public:
    struct About {
        std::string command;     // the command line that made the report
        double wallSeconds = 0;  // how long it took
        int jobs = 0;            // battles at once
        int failedRuns = 0;      // runs that gave no result line
        std::string machine;     // a line about the machine
    };

    static std::string html(const std::vector<BotResult>& runs, const About& about);
    // The command line that plays the run again (its seed, level, policy and tier).
    static std::string replayCommand(const BotResult& run);
    // "level 3", "endless".
    static std::string levelName(int level);
};

}  // namespace bot
