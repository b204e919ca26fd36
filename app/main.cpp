// gatebreaker: the game. With --headless --script it obeys a script instead of opening a window.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "lib/GameApp.h"

namespace {

const char* kUsage =
    "usage: gatebreaker [options]\n"
    "  --headless          run without a window (needs --script)\n"
    "  --script FILE       obey the commands in FILE ('-' for standard input)\n"
    "  --seed N            make every random draw repeatable\n"
    "  --data-dir DIR      keep the saved progress and logs in DIR\n"
    "  --test-mode         open the battle in the self-running test mode\n"
    "  --ads-fail          every advert load fails (no advert card ever shows)\n"
    "  --verbose           the window echoes every log line to standard error, not only\n"
    "                      warnings and errors (the log file in DATA/logs always has them all)\n"
    "  --size WxH          screenshot size (default 1280x720)\n"
    "  --scene NAME        the scene the window opens on (default MainMenu; or a path to a .json file)\n"
    "  --help              show this text\n";

int usageError(const std::string& msg) {
    std::cerr << "gatebreaker: " << msg << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--test-mode") {
            o.testMode = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--ads-fail") {
            o.adsFail = true;
        } else if (a == "--script") {
            const char* v = value("FILE");
            if (!v) return usageError("--script needs a file ('-' for standard input)");
            o.script = v;
        } else if (a == "--seed") {
            const char* v = value("N");
            char* end = nullptr;
            const unsigned long n = v ? std::strtoul(v, &end, 10) : 0;
            if (!v || *v == '\0' || *end != '\0') return usageError("--seed needs a whole number");
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--data-dir") {
            const char* v = value("DIR");
            if (!v) return usageError("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--scene") {
            const char* v = value("NAME");
            if (!v || *v == '\0') return usageError("--scene needs a scene name or a .json file");
            o.scene = v;
        } else if (a == "--size") {
            const char* v = value("WxH");
            int w = 0, h = 0;
            if (!v || std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192)
                return usageError("--size needs WIDTHxHEIGHT, for example 1920x1080");
            o.width = w;
            o.height = h;
        } else {
            return usageError("unknown option '" + a + "'");
        }
    }
    if (o.headless && o.script.empty()) return usageError("--headless needs --script FILE");
    if (!o.script.empty()) o.headless = true;

    try {
        app::GameApp game(o);
        if (o.headless) return game.runScript();
        return game.runWindow();
    } catch (const app::StartError& e) {
        std::cerr << "gatebreaker: " << e.what() << "\n";
        return 2;
    }
}
