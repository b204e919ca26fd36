// gatebreaker: the game. With --headless --script it obeys a script instead of opening a window;
// --bot plays one battle by itself, --balance many, into a report.
#include <iostream>
#include <string>
#include <vector>

#include "lib/BalanceRun.h"
#include "lib/BotRun.h"
#include "lib/CommandLine.h"
#include "engine/InputText.h"
#include "lib/GameApp.h"

int main(int argc, char** argv) {
    const app::CommandLine::Result cl = app::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!cl.options) {
        std::cout << cl.out;
        if (!cl.error.empty()) std::cerr << "gatebreaker: " << cl.error << "\n";
        return cl.status;
    }
    try {
        if (cl.options->balance) return app::BalanceRun::run(*cl.options, argv[0]);
        if (!cl.options->botPolicy.empty()) return app::BotRun::run(*cl.options);
        app::GameApp game(*cl.options);
        if (!cl.options->replay.empty()) return cl.options->headless ? game.runReplay() : game.runReplayWindow();
        if (cl.options->headless) return game.runScript();
        return game.runWindow();
    } catch (const app::StartError& e) {
        std::cerr << "gatebreaker: " << eng::InputText::line(e.what()) << "\n";
        return 2;
    }
}
