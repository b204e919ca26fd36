#pragma once
// The game's command line: the words after the program's name become the Options of one run, each
// checked where it is read (docs/input.md): a seed within 64 bits, a size of whole pixels within
// bounds, the script a regular file (or '-' for standard input), the data folder a folder when it
// exists. A bad word ends the run before anything starts: one line naming the option and the
// reason, and status 2.
#include <optional>
#include <string>
#include <vector>

#include "GameApp.h"

namespace app {

class CommandLine {
public:
    // The smallest and largest screenshot side, in pixels.
    static constexpr int kMinSide = 16;
    static constexpr int kMaxSide = 8192;
    // The bot's options: the highest upgrade tier, battles per level, policy and tier in one
    // report, and battles at once.
    static constexpr int kMaxTier = 6;
    static constexpr int kMaxRuns = 10000;
    static constexpr int kMaxJobs = 256;

    struct Result {
        std::optional<Options> options;  // none: the run ends here with `status`
        int status = 0;
        std::string out;    // for standard output (the help text)
        std::string error;  // the one line for standard error, without the program's name
    };

    // `args`: the words after the program's name.
    static Result parse(const std::vector<std::string>& args);
    static const char* usage();
};

}  // namespace app
