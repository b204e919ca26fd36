#pragma once
// `gatebreaker --bot POLICY [--level N] [--tier N] [--seed N] [--data-dir DIR]`: one battle played
// by the bot, headless, as a player would start it: the stored progress opens the level (for the
// endless mode, every night won) and every upgrade row of every hero stands at the tier, the
// battle scene is loaded and started from its start menu, then the `bot` script command plays it
// to its end and prints its result line on standard output.
//
// Without --data-dir the run keeps its store in a fresh temporary folder, removed at the end, so
// that the player's own progress is never touched; the log goes to standard error as in every
// headless run.
#include <string>

#include "GameApp.h"

namespace app {

class BotRun {
public:
    // The script that sets up and plays the battle.
    static std::string script(const Options& options);
    // Runs it; returns the exit status. Throws StartError as GameApp does.
    static int run(Options options);
};

}  // namespace app
