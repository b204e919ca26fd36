/*
 * Runs the game through the shell: each run writes its script to a file, builds one command line
 * with all three standard streams redirected, waits for the process to end and reads the output
 * files back into a GameRun. The script, output and error files have the same names in every run,
 * so a runner's runs must follow one another and a result has to be taken from the returned
 * GameRun. Only the data folder carries state from one run to the next.
 */
#include "support/GameRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gbtest {

namespace {

// `s` as one word for the shell.
std::string quoted(const std::string& s) {
    // A single quote inside closes the word, adds an escaped quote and opens the word again: it's
    // becomes 'it'\''s'.
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

GameRunner::GameRunner() : dataDir_(dir_.file("data")) { std::filesystem::create_directories(dataDir_); }

GameRun GameRunner::run(const std::string& script, const std::string& args, const PrepareData& prepare,
                        const Environment& env) const {
    const std::string in = dir_.write("script.txt", script), out = dir_.file("out.txt"), err = dir_.file("err.txt");
    if (prepare) prepare(dataDir_);
    std::string prefix;
    if (!env.empty()) {
        prefix = "env";
        // env takes its unsets before its settings.
        for (const auto& [name, value] : env)
            if (!value) prefix += " -u " + name;
        for (const auto& [name, value] : env)
            if (value) prefix += " " + name + "=" + quoted(*value);
        prefix += " ";
    }
    // `args` goes in unquoted, so the shell splits it into separate options; an argument with a
    // space in it needs its own quotes.
    const std::string cmd = prefix + std::string(GB_BINARY) + " " + args + " --data-dir " + quoted(dataDir_) +
                            " < " + quoted(in) + " > " + quoted(out) + " 2> " + quoted(err);
    GameRun r;
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code; WEXITSTATUS holds a meaning only once
    // WIFEXITED is true.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    std::istringstream lines(r.out);
    // With exceptions off, a line that is no JSON still takes its place in the list, so the
    // indexes of the lines after it hold.
    for (std::string l; std::getline(lines, l);) r.lines.push_back(nlohmann::json::parse(l, nullptr, false));
    r.err = slurp(err);
    return r;
}

GameRun runGame(const std::string& script, const std::string& args, const PrepareData& prepare, const Environment& env) {
    return GameRunner().run(script, args, prepare, env);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace gbtest
