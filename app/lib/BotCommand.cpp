#include "BotCommand.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/Bot.h"
#include "bot/BotResult.h"
#include "core/GameData.h"
#include "engine/InputText.h"
#include "engine/ScriptRunner.h"
#include "engine/World.h"

namespace app {

namespace {

double secondsArgument(const std::string& s, double most) {
    double v = -1;
    try {
        std::size_t used = 0;
        v = std::stod(s, &used);
        if (used != s.size()) v = -1;
    } catch (const std::exception&) {
        v = -1;
    }
    if (!std::isfinite(v) || v <= 0 || v > most)
        throw eng::ScriptError("bot: expected a number of game seconds above 0 and at most " +
                               std::to_string(static_cast<long long>(most)) + ", got " + eng::InputText::quoted(s));
    return v;
}

// The upgrade tier the heroes fight at: the lowest level of any row of any hero.
int tierOf(const core::GameData& d) {
    int tier = core::GameData::kMaxUpgradeLevel;
    for (const core::UpgradeState* s : {&d.hero0State, &d.hero1State, &d.hero2State, &d.hero3State, &d.hero4State})
        for (int v : *s) tier = std::min(tier, v);
    return tier;
}

}  // namespace

void BotCommand::add(eng::ScriptRunner& runner, eng::UiSystem& ui, eng::WorldToReference toReference,
                     std::optional<std::uint64_t> seed) {
    runner.addCommand("bot", [&runner, &ui, toReference, seed](const std::vector<std::string>& a) {
        if (a.empty() || a.size() > 2) throw eng::ScriptError("expected bot POLICY [SECONDS] (greedy, balanced, strikes-first)");
        const std::optional<bot::Policy> policy = bot::BotPolicy::parse(a[0]);
        if (!policy)
            throw eng::ScriptError("bot: no policy " + eng::InputText::quoted(a[0]) + " (greedy, balanced, strikes-first)");
        const double limit = a.size() == 2 ? secondsArgument(a[1], runner.limits().seconds) : kDefaultSeconds;

        eng::World& w = runner.world();
        const core::GameData& d = core::GameData::getInstance(w);
        bot::Bot player(*policy, ui, toReference ? toReference : eng::WorldToReference(eng::defaultWorldToReference));
        const int level = d.cLevel;
        const int crystalsBefore = d.nCrystal;
        const double until = w.gameTime() + limit;
        // Panels that stop game time get their frames too, but never more than the whole limit
        // would take at the slowest running speed.
        const long long lastFrame = w.frameCount() + static_cast<long long>(limit * 60.0);
        while (!runner.stopped() && !(d.isWin || d.isFail) && w.gameTime() < until && w.frameCount() < lastFrame) {
            player.beforeFrame(w);
            runner.advanceFrames(1);
            player.afterFrame(w);
        }
        bot::BotResult r;
        r.policy = bot::BotPolicy::name(*policy);
        r.level = level;
        r.tier = tierOf(d);
        r.seed = seed.value_or(0);
        r.won = d.isWin;
        r.lost = d.isFail;
        r.seconds = d.timeelaspe;
        // A battle that did not end has no final score: the one it stands at, by the same rule.
        r.score = r.won || r.lost ? d.bestScore : d.unitScore + d.otherScore - d.timeelaspe;
        r.crystals = d.nCrystal - crystalsBefore;
        r.actions = player.actions();
        r.hired = player.tally().hired();
        r.kills = player.tally().kills();
        runner.println(r.toJson());
    });
}

}  // namespace app
