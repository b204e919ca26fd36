#pragma once
// The script command that lets the bot play:
//   bot POLICY [SECONDS]   plays the battle on screen with POLICY ("greedy", "balanced",
//                          "strikes-first") until it is won or lost, or SECONDS of game time have
//                          passed (default kDefaultSeconds, at most the runner's limit), then
//                          prints its result line (bot/BotResult.h): the tier is the lowest
//                          upgrade level of any hero's row, the seed the run's (0 without one).
#include <cstdint>
#include <optional>

#include "engine/InputCommands.h"

namespace eng {
class ScriptRunner;
class UiSystem;
}  // namespace eng

namespace app {

class BotCommand {
public:
    static constexpr double kDefaultSeconds = 1800;  // half an hour of game time: far past any battle's end

    static void add(eng::ScriptRunner& runner, eng::UiSystem& ui, eng::WorldToReference toReference,
                    std::optional<std::uint64_t> seed);
};

}  // namespace app
