#pragma once
// The real gatebreaker binary as outside tools drive it: a script on standard input, one JSON line
// per answering command on standard output, the log on standard error, exit status 2 on a bad line.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace gbtest {

// What one run of the binary left behind.
struct GameRun {
    int status = -1;                    // the exit status; -1 when the process did not exit by itself
    std::string out;                    // standard output as written
    std::vector<nlohmann::json> lines;  // standard output by line; a line that is no JSON reads as discarded
    std::string err;                    // standard error
};

// The options of an ordinary headless run of a script read from standard input.
inline constexpr const char* kHeadlessScript = "--headless --script -";

// Changes to the child's environment: a name with a value sets it, a name without one unsets it.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Called with the data folder before a run starts, to put files there.
using PrepareData = std::function<void(const std::string& dataDir)>;

// Files of its own for runs of the binary, in a scratch folder of its own (see ScratchDir). The
// data folder exists (empty) from the start and is kept across this runner's runs, so that what one
// run stores the next one reads. Everything is removed with the runner.
class GameRunner {
public:
    GameRunner();

    // The folder given to the game as --data-dir (no trailing slash).
    const std::string& dataDir() const { return dataDir_; }

    // Runs the binary with `args` (every option but --data-dir) on `script`, `prepare` first.
    GameRun run(const std::string& script, const std::string& args = kHeadlessScript,
                const PrepareData& prepare = {}, const Environment& env = {}) const;

private:
    ScratchDir dir_{"run"};
    std::string dataDir_;
};

// One run on a fresh data folder of its own, removed afterwards.
GameRun runGame(const std::string& script, const std::string& args = kHeadlessScript,
                const PrepareData& prepare = {}, const Environment& env = {});

// For tests whose runs share one data folder: a runner of the test's own.
class GameRunTest : public ::testing::Test {
protected:
    GameRun run(const std::string& script, const std::string& args = kHeadlessScript) const {
        return runner.run(script, args);
    }

    GameRunner runner;
};

// A file's whole text ("" when it cannot be read).
std::string slurp(const std::string& path);

}  // namespace gbtest
