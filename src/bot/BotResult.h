#pragma once
// The outcome of one battle played by the bot, as its result line carries it (one JSON object):
//   {"policy", "level", "tier", "seed", "won", "lost", "seconds", "score", "crystals", "actions",
//    "hired": {KIND: n}, "kills": {KIND: n}}
// `seconds` is the battle's length in game seconds (the battle clock); neither won nor lost means
// the bot's time ran out first. The tier and the seed are the run's, filled in by whoever set it up.
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace bot {

struct BotResult {
    std::string policy;
    int level = 0;
    int tier = 0;               // upgrade level of every row of every hero
    unsigned long long seed = 0;
    bool won = false;
    bool lost = false;
    int seconds = 0;
    int score = 0;
    int crystals = 0;           // earned in this battle
    int actions = 0;            // the bot's actions
    std::map<std::string, int> hired;
    std::map<std::string, int> kills;

    nlohmann::json toJson() const;
    // None when the text is no result line (not JSON, a field missing or of the wrong type).
    static std::optional<BotResult> parse(const std::string& line);
};

}  // namespace bot
