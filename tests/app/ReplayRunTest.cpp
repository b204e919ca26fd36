// Record and replay through the real binary: a battle recorded with --record plays back with every
// state hash equal, a changed input is found at the first second it changes, a damaged, foreign or
// newer file is refused with one line, and a short battle's hashes are pinned in a fixture that
// the Release and the sanitized builds must both give.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using gbtest::GameRunTest;
using gbtest::slurp;

// A night played with the keys and the pointer: hires, the speed switch (1.5 and 3), a squad,
// the pause menu opened and closed, the tank called and taps on the field.
const std::string kBattle =
    "load Game\nclick btnPlay\nkey escape\nseconds 2\nkey 1\nseconds 3\nkey 2\nkey f\nseconds 4\nkey 1\nkey q\n"
    "seconds 3\nkey space\nframes 10\nkey escape\nseconds 2\nkey w\nseconds 1\ntap 0 -1.3\ntap 1 -1.3\nseconds 6\n"
    "key f\nseconds 5\n";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

void write(const std::string& path, const std::vector<std::string>& ls) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& l : ls) out << l << "\n";
}

// The second of the first hash line after line `index`.
long long firstHashAfter(const std::vector<std::string>& ls, std::size_t index) {
    const std::regex second("\"second\":([0-9]+)");
    for (std::size_t i = index + 1; i < ls.size(); ++i) {
        std::smatch m;
        if (ls[i].find("\"t\":\"hash\"") != std::string::npos && std::regex_search(ls[i], m, second)) return std::stoll(m[1]);
    }
    return -1;
}

class ReplayRun : public GameRunTest {
protected:
    std::string file(const std::string& name) const { return runner.dataDir() + "/" + name; }
    // Records kBattle (seed 3) to `name`; returns the record's lines.
    std::vector<std::string> record(const std::string& name) {
        const GameRun r = run(kBattle, "--headless --script - --seed 3 --record " + file(name));
        EXPECT_EQ(r.status, 0) << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
        return lines(slurp(file(name)));
    }
    GameRun replay(const std::string& name) const { return run("", "--headless --replay " + file(name)); }
};

TEST_F(ReplayRun, ARecordedBattleReplaysWithEveryHashEqual) {
    const std::vector<std::string> rec = record("battle.rec");
    ASSERT_GE(rec.size(), 3u);
    EXPECT_EQ(rec[0], "gatebreaker replay");
    long long hashes = 0, inputs = 0;
    for (const std::string& l : rec) {
        hashes += l.find("\"t\":\"hash\"") != std::string::npos;
        inputs += l.find("\"t\":\"input\"") != std::string::npos;
    }
    EXPECT_GE(hashes, 25);  // every game second of the battle
    EXPECT_GE(inputs, 12);  // the keys, the click, the taps
    const GameRun r = replay("battle.rec");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "replay ok: " + std::to_string(hashes) + " hashes equal\n");
    // The replay plays in a store of its own: the player's data folder is not where it was written.
    const GameRun again = replay("battle.rec");
    EXPECT_EQ(again.out, r.out);
}

TEST_F(ReplayRun, AChangedInputIsReportedAtTheFirstSecondItChanges) {
    const std::vector<std::string> rec = record("battle.rec");
    // One word of one input line each: the key hired, the back key that closes the tutorial (it
    // stays, and time stands still), the speed switch.
    struct Case {
        std::string from, to;
    } cases[] = {
        {"\"key\":[\"1\",30", "\"key\":[\"3\",30"},
        {"\"key\":[\"escape\",41", "\"key\":[\"return\",41"},
        {"\"key\":[\"f\",9", "\"key\":[\"g\",9"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> changed = rec;
        std::size_t at = 0;
        for (; at < changed.size(); ++at)
            if (changed[at].find(c.from) != std::string::npos) break;
        ASSERT_LT(at, changed.size()) << c.from;
        changed[at].replace(changed[at].find(c.from), c.from.size(), c.to);
        write(file("changed.rec"), changed);
        const GameRun r = replay("changed.rec");
        const long long second = firstHashAfter(changed, at);
        EXPECT_EQ(r.status, 3) << c.to << "\n" << r.out << r.err;
        EXPECT_EQ(r.out.rfind("replay differs at second " + std::to_string(second) + ": ", 0), 0u) << c.to << ": " << r.out;
        EXPECT_EQ(lines(r.out).size(), 1u);
    }
}

TEST_F(ReplayRun, DamagedForeignAndNewerFilesAreRefusedWithOneLine) {
    const std::vector<std::string> rec = record("battle.rec");
    ASSERT_GE(rec.size(), 5u);
    auto with = [&](std::size_t index, const std::string& from, const std::string& to) {
        std::vector<std::string> ls = rec;
        const std::size_t p = ls[index].find(from);
        if (p != std::string::npos) ls[index].replace(p, from.size(), to);
        return ls;
    };
    std::size_t input = 2;
    while (input < rec.size() && rec[input].find("\"key\":[\"1\"") == std::string::npos) ++input;
    ASSERT_LT(input, rec.size());
    const std::vector<std::string> cut(rec.begin(), rec.end() - 1);
    struct Case {
        std::vector<std::string> file;
        std::string says;
    } cases[] = {
        {{"P3", "1 1", "255"}, "not a replay file"},
        {with(1, "\"format\":1", "\"format\":2"), "format 2, newer than this build reads (format 1)"},
        {with(1, "\"format\":1", "\"format\":\"1\""), "format is not a whole number"},
        {with(input, "\"steps\":", "\"steps\":9,\"x\":"), "line " + std::to_string(input + 1) + ": steps is '9', outside 0..8"},
        {with(input, "\"key\":[\"1\"", "\"key\":[\"nokey\""), "no key is named 'nokey'"},
        {with(input, "\"at\":", "\"at\":1e400,\"y\":"), "line " + std::to_string(input + 1) + ":"},
        {with(input, "\"at\":", "\"at\":7"), "but the frames before it come to step"},
        {with(1, "\"size\":[", "\"size\":[1e9,"), "size is not [width, height]"},
        {cut, "ends without its end line"},
    };
    for (const Case& c : cases) {
        write(file("bad.rec"), c.file);
        const GameRun r = replay("bad.rec");
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find("gatebreaker: replay "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.says << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// The same inputs at the normal speed (1.5), switched to 3 at the start and during the battle, and
// on the fourth night, whose play button starts game time in the frame it is clicked in (no
// tutorial holds it): each record replays with every hash equal.
TEST_F(ReplayRun, EverySpeedAndAStartWithoutTutorialReplayWithEveryHashEqual) {
    auto battle = [](const std::string& before, const std::string& atStart, const std::string& midway) {
        // The first nights' tutorial holds game time until the back key closes it.
        const std::string tutorial = before.empty() ? "key escape\n" : "";
        return before + "load Game\nclick btnPlay\n" + tutorial + atStart + "seconds 3\nkey 1\n" + midway +
               "seconds 3\nkey 2\nseconds 2\ntap 0 -1.3\nseconds 3\n";
    };
    struct Case {
        std::string name, script;
    } cases[] = {
        {"1.5", battle("", "", "")},
        {"3 from the start", battle("", "key f\n", "")},
        {"switched to 3", battle("", "", "key f\n")},
        {"night 4", battle("set store levelPassed 3\n", "", "key f\n")},
    };
    std::vector<long long> frames;
    for (const Case& c : cases) {
        const std::string name = "speed.rec";
        const GameRun rec = run(c.script, "--headless --script - --seed 3 --record " + file(name));
        ASSERT_EQ(rec.status, 0) << c.name << "\n" << rec.err;
        long long hashes = 0;
        const std::vector<std::string> ls = lines(slurp(file(name)));
        for (const std::string& l : ls) hashes += l.find("\"t\":\"hash\"") != std::string::npos;
        std::smatch m;
        ASSERT_TRUE(!ls.empty() && std::regex_search(ls.back(), m, std::regex("\"frames\":([0-9]+)"))) << c.name;
        frames.push_back(std::stoll(m[1]));
        const GameRun r = replay(name);
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.out << r.err;
        EXPECT_EQ(r.out, "replay ok: " + std::to_string(hashes) + " hashes equal\n") << c.name;
    }
    // The same game time takes fewer frames at 3, and fewer the earlier the switch.
    EXPECT_LT(frames[1], frames[2]);
    EXPECT_LT(frames[2], frames[0]);
}

// The fourth night with a support box opened for the tank's points: the tank called, then a tap on
// it while it drives fires it. The record replays equal; the same tap moved off the tank in the file
// fires nothing, and the replay differs at the first second after it.
TEST_F(ReplayRun, ATapOnTheTankIsRecordedAndItsPlaceDecides) {
    const std::string script =
        "set store levelPassed 3\nset store nSuperBox 1\nload Game\nclick btnPlay\nclick superBox\n"
        "click PanelConfirmSupport/panel/btnYes\nseconds 25\nclick s2\nseconds 2\ntap -2.45 -0.95\nseconds 3\n";
    const GameRun rec = run(script, "--headless --script - --seed 3 --record " + file("tank.rec"));
    ASSERT_EQ(rec.status, 0) << rec.err;
    ASSERT_NE(rec.err.find("Clicked"), std::string::npos) << "the tap reached the tank";
    std::vector<std::string> ls = lines(slurp(file("tank.rec")));
    const GameRun same = replay("tank.rec");
    EXPECT_EQ(same.status, 0) << same.out << same.err;
    std::size_t at = 0;
    while (at < ls.size() && ls[at].find("\"press\":true") == std::string::npos) ++at;
    ASSERT_LT(at, ls.size()) << "the tap is a press in the record";
    const std::string onTank = ",-2.45";
    const std::size_t p = ls[at].find(onTank);
    ASSERT_NE(p, std::string::npos) << ls[at];
    ls[at].replace(p, ls[at].find(',', p + 1) - p, ",8.0");
    write(file("moved.rec"), ls);
    const GameRun moved = replay("moved.rec");
    EXPECT_EQ(moved.status, 3) << moved.out << moved.err;
    EXPECT_EQ(moved.out.rfind("replay differs at second " + std::to_string(firstHashAfter(ls, at)) + ": ", 0), 0u) << moved.out;
}

const std::string kFixture = std::string(GB_SOURCE_DIR) + "/tests/fixtures/replay/testmode-seed1.hashes";

TEST(ReplayCommandLine, BadRecordAndReplayOptionsStopWithStatusTwo) {
    struct Case {
        std::string args, says;
    } cases[] = {
        {"--headless --replay /no/such.rec", "--replay: no file '/no/such.rec'"},
        {"--headless --replay /tmp", "--replay: '/tmp' is not a regular file"},
        {"--headless --script - --record /no/such/folder/a.rec", "--record: no folder '/no/such/folder'"},
        {"--headless --script - --record /tmp", "--record: '/tmp' is not a regular file"},
        {"--headless --script - --replay " + kFixture, "--replay plays a record by itself"},
    };
    for (const Case& c : cases) {
        const GameRun r = gbtest::runGame("quit\n", c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    }
}

// The self-running battle, seed 1, ten game seconds: its hashes as the fixture holds them. Both
// builds (Release and sanitized) run this test, so both give the same state step for step.
TEST_F(ReplayRun, AShortBattlesHashesAreTheFixturesInEveryBuild) {
    const GameRun r = run("load Game\nseconds 10\n", "--headless --script - --seed 1 --test-mode --record " + file("short.rec"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string got;
    const std::regex hash("\"hash\":\"([0-9a-f]{16})\",\"second\":([0-9]+)");
    for (const std::string& l : lines(slurp(file("short.rec")))) {
        std::smatch m;
        if (l.find("\"t\":\"hash\"") == std::string::npos || !std::regex_search(l, m, hash)) continue;
        got += m[2].str() + " " + m[1].str() + "\n";
    }
    EXPECT_EQ(got, slurp(std::string(GB_SOURCE_DIR) + "/tests/fixtures/replay/testmode-seed1.hashes"));
    const GameRun back = run("", "--headless --replay " + file("short.rec"));
    EXPECT_EQ(back.out, "replay ok: 10 hashes equal\n") << back.err;
}

}  // namespace
