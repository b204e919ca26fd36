/*
 * Writes a battle's result as a JSON object and reads one back from a line of text; the keys in
 * toJson and parse have to stay the same.
 */
#include "bot/BotResult.h"

#include <nlohmann/json.hpp>

namespace bot {

nlohmann::json BotResult::toJson() const {
    return {{"policy", policy}, {"level", level},     {"tier", tier},   {"seed", seed},
            {"won", won},       {"lost", lost},       {"seconds", seconds}, {"score", score},
            {"crystals", crystals}, {"actions", actions}, {"hired", hired}, {"kills", kills}};
}

std::optional<BotResult> BotResult::parse(const std::string& line) {
    try {
        // Bad JSON, a key missing for at() and a value of the wrong type all throw, and the
        // handler below turns each into nullopt.
        const nlohmann::json j = nlohmann::json::parse(line);
        BotResult r;
        r.policy = j.at("policy").get<std::string>();
        r.level = j.at("level").get<int>();
        // value() falls back to the default only when the key is absent.
        r.tier = j.value("tier", 0);
        r.seed = j.value("seed", 0ull);
        r.won = j.at("won").get<bool>();
        r.lost = j.at("lost").get<bool>();
        r.seconds = j.at("seconds").get<int>();
        r.score = j.at("score").get<int>();
        r.crystals = j.at("crystals").get<int>();
        r.actions = j.value("actions", 0);
        r.hired = j.value("hired", std::map<std::string, int>{});
        r.kills = j.value("kills", std::map<std::string, int>{});
        return r;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace bot
