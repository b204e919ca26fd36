// The log's line form, its levels on standard error, and its rotated file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "engine/Log.h"
#include "engine/LogChannel.h"
#include "engine/LogFile.h"
#include "support/GameRun.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using Level = eng::Log::Level;

// Names only, without paths, and in a set, so a test compares a folder's whole content whatever
// order the iterator gives. It does not descend into subfolders, and a missing folder throws.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

TEST(LogLine, IsStampedLevelledAndTaggedWithoutSayingTheSubsystemTwice) {
    // Checks digits and separators only, so the local time zone cannot fail the test.
    const std::regex stamp(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} )");
    struct Case {
        Level level;
        std::string subsystem, text, tail;
    } cases[] = {
        {Level::info, "GameManager", "bgmusic", "info  GameManager: bgmusic"},
        {Level::warning, "ads", "ads: no interstitial", "warning ads: no interstitial"},
        {Level::error, "scene", "scene load failed", "error scene: scene load failed"},
        {Level::info, "ads", "adsx: kept", "info  ads: adsx: kept"},
        {Level::info, "app", "app: ", "info  app: app: "},  // nothing after the prefix: kept whole
    };
    // The remainder is 42 ms, which must come out zero-padded as "042"; a whole-second time would
    // not show lost padding.
    const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'700'000'000'042));
    for (const Case& c : cases) {
        const std::string line = eng::Log::formatLine(when, c.level, c.subsystem, c.text);
        EXPECT_TRUE(std::regex_search(line, stamp)) << line;
        // The date, a space and "HH:MM:SS." take 10 + 1 + 9 = 20 characters, so the milliseconds
        // start at index 20 and the level at 24.
        EXPECT_EQ(line.substr(20, 4), "042 ") << "milliseconds: " << line;
        // Short levels are padded to five characters before the space, hence two spaces after
        // "info" and one after "error". Only the exact subsystem followed by a colon is dropped
        // from the text: "scene load failed" and "adsx: kept" stay whole.
        EXPECT_EQ(line.substr(24), c.tail);
    }
}

TEST(LogEcho, LeavesOutLinesBelowItsLevelAndCaptureKeepsThePlainText) {
    struct Case {
        Level least;
        eng::Log::EchoFormat format;
        std::string expected;
    } cases[] = {
        {Level::info, eng::Log::EchoFormat::plain, "bgmusic\nwarning: low\nerror: broken\n"},
        {Level::warning, eng::Log::EchoFormat::plain, "warning: low\nerror: broken\n"},
        {Level::error, eng::Log::EchoFormat::plain, "error: broken\n"},
    };
    for (const Case& c : cases) {
        // A new log for each case, so the captured lines are those of this case alone.
        eng::Log log;
        log.setCapture(true);
        log.setEchoLevel(c.least);
        log.setEchoFormat(c.format);
        const eng::LogChannel sound = log.channel("sound");
        ::testing::internal::CaptureStderr();
        sound.info("bgmusic");
        sound.warning("low");
        sound.error("broken");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
        // Capture ignores the echo level: all three texts are kept, without level or subsystem,
        // even when only the error was echoed.
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"bgmusic", "low", "broken"}));
    }

    eng::Log stamped;
    stamped.setEchoFormat(eng::Log::EchoFormat::stamped);
    stamped.setEchoLevel(Level::warning);
    ::testing::internal::CaptureStderr();
    stamped.channel("audio").info("quiet");
    stamped.channel("audio").warning("no device");
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The match must cover the whole output, so an echoed "quiet" line would fail it too.
    EXPECT_TRUE(std::regex_match(err, std::regex(R"(\S+ \S+ warning audio: no device\n)"))) << err;
}

TEST(LogFile, EachOpeningMovesTheEarlierFilesOnAndKeepsOnlyTheNewest) {
    const gbtest::ScratchDir f("log-rotate");
    const std::string path = (f.path() / "logs" / "game.log").string();
    for (int run = 1; run <= 6; ++run) {
        // The limit of 3 counts game.log itself, so runs 1 to 3 are gone after the sixth opening.
        // Each pass closes its file before the next one opens the same path.
        eng::LogFile file(path, nullptr, eng::LogFile::kDefaultMaxBytes, 3);
        ASSERT_TRUE(file.isOpen());
        file.writeLine("run " + std::to_string(run));
    }
    EXPECT_EQ(namesIn(f.path() / "logs"), (std::set<std::string>{"game.log", "game.log.1", "game.log.2"}));
    EXPECT_EQ(gbtest::slurp(path), "run 6\n");
    EXPECT_EQ(gbtest::slurp(path + ".1"), "run 5\n");
    EXPECT_EQ(gbtest::slurp(path + ".2"), "run 4\n");
}

TEST(LogFile, AFileOverItsSizeIsMovedOnAndStartedAfresh) {
    const gbtest::ScratchDir f("log-size");
    const std::string path = (f.path() / "game.log").string();
    const std::string line(1000, 'x');  // 1001 bytes a line with its newline
    {
        eng::LogFile file(path, nullptr, 4096, 2);
        for (int i = 0; i < 9; ++i) file.writeLine(line);
    }
    // 4 lines fill 4004 bytes; the 5th starts a new file, the 9th another.
    EXPECT_EQ(namesIn(f.path()), (std::set<std::string>{"game.log", "game.log.1"}));
    EXPECT_EQ(fs::file_size(path), 1001u);
    EXPECT_EQ(fs::file_size(path + ".1"), 4004u);
}

TEST(LogFile, AFolderThatCannotBeMadeIsReportedOnceAndTheLogGoesOn) {
    const gbtest::ScratchDir f("log-blocked");
    // The temporary stream closes at the end of the statement, leaving a plain file named "logs"
    // that blocks the folder.
    std::ofstream(f.path() / "logs") << "a file where the folder should be";
    // Declared before the log, so it outlives the file object whose callback refers to it.
    std::vector<std::string> reports;
    eng::Log log;
    log.setEcho(false);
    log.setCapture(true);
    log.setFile(std::make_unique<eng::LogFile>((f.path() / "logs" / "game.log").string(),
                                               [&](const std::string& why) { reports.push_back(why); }));
    log.channel("app").info("one");
    log.channel("app").info("two");
    // Stops the test here on a wrong count, since reports[0] is read next.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("logs"), std::string::npos) << reports[0];
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
