// The real binary's log: the file in the data folder, what reaches standard error in the window and
// in headless runs, and (in the sanitized build) a window run that ends with no leak reported.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using gbtest::GameRun;
using gbtest::GameRunner;
using gbtest::slurp;

// A stamped line: date, time to the millisecond, level, subsystem, text.
const std::regex kStamped(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} (info |warning|error) [A-Za-z]+: .*$)");

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string logFile(const GameRunner& runner) { return runner.dataDir() + "/logs/gatebreaker.log"; }

// The game's window (SDL's dummy video driver) in a process of its own, ended by SIGTERM once its
// log file holds `awaited`.
struct WindowRun {
    int status = -1;  // the exit status; -1 when it did not exit by itself
    std::string err;
};

WindowRun runWindow(const GameRunner& runner, const std::string& awaited, const std::vector<std::string>& extraArgs,
                    const std::vector<std::string>& env = {}) {
    const std::string errPath = runner.dataDir() + "/../window-err.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const std::string& kv : env) ::putenv(const_cast<char*>(kv.c_str()));
        std::vector<std::string> args{GB_BINARY, "--data-dir", runner.dataDir()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(GB_BINARY, argv.data());
        ::_exit(127);
    }
    // A sanitized build takes its time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (slurp(logFile(runner)).find(awaited) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline && ::waitpid(pid, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, SIGTERM);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    WindowRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = slurp(errPath);
    return r;
}

TEST(LogRun, AHeadlessRunLeavesEveryLineStampedInTheDataFolderAndThePlainLogOnStandardError) {
    GameRunner runner;
    const GameRun r = runner.run("load Game\nclick btnPlay\nkey escape\nframes 2\nload NoSuchScene\n");
    ASSERT_EQ(r.status, 2) << "the missing scene ends the script";
    const std::vector<std::string> file = linesOf(slurp(logFile(runner)));
    ASSERT_FALSE(file.empty());
    for (const std::string& line : file) EXPECT_TRUE(std::regex_match(line, kStamped)) << line;
    auto fileHas = [&](const std::string& tail) {
        for (const std::string& line : file)
            if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0 &&
                line.find(" info  ") == 23)
                return true;
        return false;
    };
    EXPECT_TRUE(fileHas("GameManager: bgmusic")) << "the hub's music line under its own name";
    EXPECT_TRUE(fileHas("musicScript: back key in scene 'Game'")) << "a behaviour's line under its class";
    EXPECT_TRUE(fileHas("ads: rewarded-video handlers registered")) << "a service's line, its name said once";
    // Standard error keeps the plain lines scripts read.
    const std::vector<std::string> err = linesOf(r.err);
    EXPECT_NE(std::find(err.begin(), err.end(), "bgmusic"), err.end()) << r.err;
}

TEST(LogRun, EachRunMovesTheEarlierLogsOnAndFiveAreKept) {
    GameRunner runner;
    for (int run = 0; run < 7; ++run) ASSERT_EQ(runner.run("get state\n").status, 0);
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(runner.dataDir() + "/logs")) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"gatebreaker.log", "gatebreaker.log.1", "gatebreaker.log.2",
                                            "gatebreaker.log.3", "gatebreaker.log.4"}));
}

TEST(LogRun, TheWindowTellsStandardErrorOnlyOfWarningsAndErrorsUnlessVerbose) {
    struct Case {
        std::vector<std::string> args;
        bool infoOnStderr;
    } cases[] = {{{}, false}, {{"--verbose"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "quiet" : "verbose");
        GameRunner runner;
        // A warning of the run's own: a damaged settings file set aside before the title opens.
        std::ofstream(runner.dataDir() + "/settings.db") << "these bytes are no database";
        const WindowRun r = runWindow(runner, "notice: ", c.args);
        ASSERT_EQ(r.status, 128 + SIGTERM) << r.err;
        const std::vector<std::string> err = linesOf(r.err);
        bool sawInfo = false, sawWarning = false;
        for (const std::string& line : err) {
            EXPECT_TRUE(std::regex_match(line, kStamped)) << line;
            sawInfo = sawInfo || line.find(" info  ") != std::string::npos;
            sawWarning = sawWarning || line.find(" warning app: notice: ") != std::string::npos;
        }
        EXPECT_TRUE(sawWarning) << r.err;
        EXPECT_EQ(sawInfo, c.infoOnStderr) << r.err;
        const std::string file = slurp(logFile(runner));
        EXPECT_NE(file.find(" info  app: window renderer: "), std::string::npos) << "the file has every line";
        EXPECT_NE(file.find(" info  app: ended by signal 15"), std::string::npos) << file;
    }
}

#ifdef GB_SANITIZED
// The leak check runs at the exit; a leak found there would change the status to its own.
TEST(LogRun, ASanitizedWindowRunEndsWithTheCloseStatusAndNoLeakReported) {
    GameRunner runner;
    // Ended once the title screen asks for its music.
    const WindowRun r = runWindow(runner, "GameManager: bg", {}, {"ASAN_OPTIONS=detect_leaks=1",
                                               "LSAN_OPTIONS=suppressions=" GB_SOURCE_DIR "/tools/lsan.supp"});
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
}
#endif

}  // namespace
