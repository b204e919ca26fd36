// Bad input from outside through the real binary: every script line and command-line word that
// cannot be obeyed ends the run with status 2 and one line saying where and why; nothing is
// silently dropped, wrapped or taken for something else. The good forms beside them still run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/InputText.h"
#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using gbtest::runGame;

const std::string kField = std::string(GB_SOURCE_DIR) + "/tests/fixtures/scenes/Field.json";

// The lines of standard error that are reports ("line N: ..." or "gatebreaker: ...").
int reportLines(const std::string& err) {
    int n = 0;
    std::size_t from = 0;
    for (std::size_t nl; (nl = err.find('\n', from)) != std::string::npos; from = nl + 1) {
        const std::string line = err.substr(from, nl - from);
        n += line.rfind("line ", 0) == 0 || line.rfind("gatebreaker: ", 0) == 0;
    }
    return n;
}

TEST(InputRefusal, BadScriptLinesStopWithStatusTwoAndOneLineNamingTheLine) {
    const std::string load = "load " + kField + "\n";
    struct Case {
        std::string script;
        std::string reason;
    } cases[] = {
        // Counts and times: finite, not negative, plain decimal, at most one game day.
        {"seconds inf\n", "line 1: expected a number of seconds from 0 to 86400, got 'inf'"},
        {"seconds nan\n", "line 1: expected a number of seconds from 0 to 86400, got 'nan'"},
        {"seconds -1\n", "got '-1'"},
        {"seconds 86400.5\n", "got '86400.5'"},
        {"seconds 0x10\n", "got '0x10'"},
        {"seconds 1 2\n", "expected a number of seconds, and nothing more"},
        {"frames 5184001\n", "line 1: expected a number of frames from 0 to 5184000, got '5184001'"},
        {"frames 99999999999999999999\n", "got '99999999999999999999'"},
        {"steps 4320001\n", "expected a number of steps from 0 to 4320000"},
        {"frames 1e3\n", "got '1e3'"},
        {"seed 18446744073709551616\n", "expected a seed from 0 to 18446744073709551615, got '18446744073709551616'"},
        {"seed -1\n", "got '-1'"},
        // Names the game does not know, and words it would ignore.
        {load + "send walker starMove\n", "line 2: no behaviour on 'walker' takes the message 'starMove'"},
        {load + "send walker hurt \"ten\"\n", "line 2: message 'hurt' of DemoMover on 'walker' takes an int, got a string"},
        {load + "send walker hurt 3000000000\n", "line 2: a whole-number message argument is from -2147483648 to 2147483647"},
        {load + "send walker hurt 1e39\n", "line 2: a message argument is a finite number within float range"},
        {"key escpae\n", "line 1: no key is named 'escpae'"},
        {"quit now\n", "line 1: quit takes no more words, got 'now'"},
        {"get state please\n", "line 1: get state takes no more words, got 'please'"},
        {"get camera x\n", "get camera takes no more words"},
        {"tap 1e7 0\n", "expected tap X Y with numbers from -1000000 to 1000000, got '1e7'"},
        {"hover inf 0\n", "expected hover X Y, got 'inf'"},
        // Sizes: one line, and the nesting of a JSON value on it.
        {"get state\n" + std::string(70000, 'x') + "\n", "line 2: a script line is at most 65536 bytes long"},
        {"set store k " + std::string(65, '[') + std::string(65, ']') + "\n", "line 1: a JSON value nests at most 64 deep"},
        {"load " + std::string(300, 'N') + "\n", "line 1: scene file"},  // a name too long for the file system
        // The user's words, escaped and cut.
        {"fly\x01\xff away\n", "line 1: unknown command 'fly\\x01\\xFF'"},
        {std::string(300, 'w') + "\n", "line 1: unknown command '" + std::string(80, 'w') + "...'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 100));
        const GameRun r = runGame(c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(reportLines(r.err), 1) << r.err;
    }
}

TEST(InputRefusal, TheGoodFormsBesideThemStillRun) {
    const GameRun r = runGame("load " + kField +
                              "\nget state\nseconds 0\nframes 0\nget state\nseconds 0.5\nsteps 3\nget state\n"
                              "seed 18446744073709551615\nseed 0\nsend walker hurt 2\nsend walker startMove\nkey escape\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[1]["steps"], r.lines[0]["steps"]) << "0 is nothing to do, not an error";
    EXPECT_EQ(r.lines[1]["frame"], r.lines[0]["frame"]);
    EXPECT_EQ(r.lines[2]["steps"].get<int>() - r.lines[1]["steps"].get<int>(), 25 + 3);
}

TEST(InputRefusal, BadCommandLinesStopWithStatusTwoAndOneLine) {
    const gbtest::ScratchDir scratch("input");
    const std::string dir = scratch.slash();
    std::filesystem::create_directories(dir + "folder");
    scratch.write("file", "get state\n");
    const std::string broken = scratch.write("Broken.json", "{ not json");
    struct Case {
        std::string args;
        std::string reason;
    } cases[] = {
        {"--seed 99999999999999999999 --headless --script -",
         "--seed: expected a whole number from 0 to 18446744073709551615, got '99999999999999999999'"},
        {"--seed -1 --headless --script -", "--seed: expected a whole number"},
        {"--seed 7x --headless --script -", "got '7x'"},
        {"--size 100x100junk --headless --script -", "--size needs WIDTHxHEIGHT in whole pixels, each from 16 to 8192"},
        {"--size 8193x100 --headless --script -", "got '8193x100'"},
        {"--size 15x100 --headless --script -", "got '15x100'"},
        {"--size +100x100 --headless --script -", "got '+100x100'"},
        {"--script " + dir + "folder", "--script: '" + dir + "folder' is not a regular file"},
        {"--script /dev/zero", "--script: '/dev/zero' is not a regular file"},
        {"--script " + dir + "missing", "--script: no file '" + dir + "missing'"},
        {"--headless --script - --data-dir " + dir + "file", "--data-dir: '" + dir + "file' is not a folder"},
        {"--scene NoSuchScene --headless --script -", "--scene: no scene 'NoSuchScene'"},
        {"--scene NoSuchScene", "--scene: no scene 'NoSuchScene'"},  // the window does not open
        {"--scene " + std::string(300, 's'), "--scene: no scene '" + std::string(80, 's') + "...'"},
        {"--bogus", "unknown option '--bogus'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.substr(0, 120));
        const GameRun r = runGame("get state\n", c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(reportLines(r.err), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << "nothing ran";
    }
    // A named scene that cannot be opened in the window stops it too: no stand-in scene.
    const GameRun w = runGame("", "--scene " + broken);
    EXPECT_EQ(w.status, 2) << w.err;
    EXPECT_NE(w.err.find("cannot open scene '" + broken + "'"), std::string::npos) << w.err;
    EXPECT_EQ(w.err.find("Demo"), std::string::npos) << w.err;
    // Their good forms.
    const GameRun good = runGame("get state\n", "--seed 18446744073709551615 --size 16x8192 --scene Game --script " + dir + "file");
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.lines.size(), 1u);
}

}  // namespace
