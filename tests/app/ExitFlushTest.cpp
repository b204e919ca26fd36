// Nothing a player earned is lost when the program is told to end: the real binary, ended by a
// signal right after a win and before any panel or change of scene saved the store, keeps the
// crystals and the won night for the next run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/GameRun.h"

namespace {

// The binary on a script written to its standard input, which stays open until the process is
// signalled, so the script never ends by itself.
class SignalledRun {
public:
    explicit SignalledRun(const std::string& dataDir) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            ::execl(GB_BINARY, GB_BINARY, "--headless", "--script", "-", "--data-dir", dataDir.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toGame_ = in[1];
        fromGame_ = out[0];
    }
    ~SignalledRun() {
        if (toGame_ >= 0) ::close(toGame_);
        if (fromGame_ >= 0) ::close(fromGame_);
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    void write(const std::string& text) const { (void)!::write(toGame_, text.data(), text.size()); }
    // The next line of standard output; empty at the end of it.
    std::string readLine() const {
        std::string line;
        char c = 0;
        while (::read(fromGame_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    // Sends the signal and waits for the exit; the exit status, or -1 when it did not exit.
    int signalAndWait(int sig) {
        ::kill(pid_, sig);
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        reaped_ = true;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

private:
    pid_t pid_ = -1;
    int toGame_ = -1, fromGame_ = -1;
    bool reaped_ = false;
};

TEST(ExitFlush, AWinSurvivesTheProgramEndingBySignal) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        gbtest::GameRunner fresh;
        {
            SignalledRun game(fresh.dataDir());
            ASSERT_TRUE(game.started());
            // Night 1 won: the gate falls, and the next frame credits the win.
            game.write("load Game\nclick btnPlay\nkey escape\nseconds 1\nsend gate hurt 100000\nframes 3\nget GameData\n");
            const nlohmann::json record = nlohmann::json::parse(game.readLine(), nullptr, false);
            ASSERT_TRUE(record.is_object());
            ASSERT_EQ(record["isWin"], true);
            ASSERT_EQ(record["nCrystal"], 7);
            EXPECT_EQ(game.signalAndWait(sig), 128 + sig) << "the run ends as its signal asked";
        }
        const gbtest::GameRun next = fresh.run("get store cystalnum\nget store levelPassed\n");
        ASSERT_EQ(next.status, 0) << next.err;
        ASSERT_EQ(next.lines.size(), 2u) << next.err;
        EXPECT_EQ(next.lines[0], 7) << "the crystals of the win";
        EXPECT_EQ(next.lines[1], 1) << "the night won";
    }
}

}  // namespace
