#include "support/GameRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gbtest {

namespace {

// Runners made by this process so far: the serial in their folder names.
int runnersMade = 0;

}  // namespace

GameRunner::GameRunner()
    : dir_(::testing::TempDir() + "gb-run-" + std::to_string(::getpid()) + "-" + std::to_string(++runnersMade) + "/"),
      dataDir_(dir_ + "data") {
    // A process of an earlier session may have had this id and left its files.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dataDir_);
}

GameRunner::~GameRunner() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

GameRun GameRunner::run(const std::string& script, const std::string& args, const PrepareData& prepare) const {
    const std::string in = dir_ + "script.txt", out = dir_ + "out.txt", err = dir_ + "err.txt";
    std::ofstream(in) << script;
    if (prepare) prepare(dataDir_);
    const std::string cmd =
        std::string(GB_BINARY) + " " + args + " --data-dir " + dataDir_ + " < " + in + " > " + out + " 2> " + err;
    GameRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    std::istringstream lines(r.out);
    for (std::string l; std::getline(lines, l);) r.lines.push_back(nlohmann::json::parse(l, nullptr, false));
    r.err = slurp(err);
    return r;
}

GameRun runGame(const std::string& script, const std::string& args, const PrepareData& prepare) {
    return GameRunner().run(script, args, prepare);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace gbtest
