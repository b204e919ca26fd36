/*
 * Checks the settings stores from the outside: what they answer, what reaches the file and what
 * becomes of a file they can't use. One parameterised suite runs the same expectations on the
 * memory store and the SQLite store; the rest covers the SQLite store alone. Writes show at once
 * in the store that took them but reach the file only through flush(), so the tests flush, destroy
 * the store and open another on the same path to see what was kept. Damaged files are built byte
 * by byte or with plain SQL, then opened. The last test covers the choice of folder.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/MemorySettingsStore.h"
#include "platform/SqliteSettingsStore.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using plat::MemorySettingsStore;
using plat::SettingsStore;
using plat::SqliteSettingsStore;

namespace {

// A file that can't be opened gives an empty string, the same as an empty file, so callers compare
// with content that is not empty.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Works through a connection of its own, so it can change the file while a store has it open. The
// message is copied before SQLite's buffer is freed, and the connection is closed before the
// result is asserted, since a failed ASSERT returns at once. That return leaves only this
// function, not the calling test.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Gives bare names, sorted and without descending into subfolders, so a test can compare a
// folder's whole content and notice stray files.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

eng::Log quietLog() {
    eng::Log log;
    log.setEcho(false);
    log.setCapture(true);
    return log;
}

}  // namespace

// ---- The contract every store keeps, for the memory store and the SQLite store alike. -----------
// reopen() makes the SQLite store flush and read its file back into a new object, so each
// observation is checked both in memory and after a round trip through the file.

enum class StoreKind { memory, sqlite };

// Runs each test once per store kind. Tests speak to the store through the SettingsStore interface
// alone, so an expectation added here has to hold for both kinds.
class SettingsStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        log_ = quietLog();
        if (GetParam() == StoreKind::memory)
            store_ = std::make_unique<MemorySettingsStore>();
        else
            store_ = std::make_unique<SqliteSettingsStore>(path(), log_);
    }

    std::string path() const { return (folder_.path() / "settings.db").string(); }

    // The flush comes first because a store drops unflushed writes when it is destroyed. The reset
    // is separate because assigning directly would open the new store while the old one was still
    // alive. The memory store has no file, so it simply stays.
    void reopen() {
        if (GetParam() == StoreKind::memory) return;
        ASSERT_TRUE(store_->flush());
        store_.reset();
        store_ = std::make_unique<SqliteSettingsStore>(path(), log_);
    }

    // Checks now and again after a reopen.
    void expectBothWays(const std::function<void(const SettingsStore&)>& check) {
        {
            // The inner block ends this trace before the next one starts; otherwise a failure
            // after the reopen would carry both labels.
            SCOPED_TRACE("before reopen");
            check(*store_);
        }
        reopen();
        SCOPED_TRACE("after reopen");
        check(*store_);
    }

    // Members are destroyed in reverse order, so the store goes first, then the log it was given,
    // then the folder holding its file.
    gbtest::ScratchDir folder_{"settings"};
    eng::Log log_;
    std::unique_ptr<SettingsStore> store_;
};

TEST_P(SettingsStoreContract, AbsentKeysGiveFallbacks) {
    EXPECT_FALSE(store_->hasKey("nSuperBox"));
    EXPECT_EQ(store_->getInt("nSuperBox"), std::nullopt);
    EXPECT_EQ(store_->getString("hero0state"), std::nullopt);
    EXPECT_EQ(store_->getInt("nSuperBox", 2), 2);
    EXPECT_EQ(store_->getString("hero0state", "0_0_0"), "0_0_0");
    // Having no file yet is not damage, so there is nothing to tell the player.
    EXPECT_EQ(store_->takeNotice(), std::nullopt);
}

// Setting a key replaces its value whatever kind it had. After 5 is replaced by "2_0_6", getInt
// finds nothing and gives its fallback 7, just as for an absent key; the old 5 must not linger in
// memory or in the file.
TEST_P(SettingsStoreContract, KeyHoldsOneKindAtATime) {
    store_->setInt("k", 5);
    expectBothWays([](const SettingsStore& s) {
        EXPECT_EQ(s.getInt("k"), 5);
        EXPECT_EQ(s.getString("k"), std::nullopt);
        EXPECT_EQ(s.getString("k", "fallback"), "fallback");
    });

    store_->setString("k", "2_0_6");
    expectBothWays([](const SettingsStore& s) {
        EXPECT_TRUE(s.hasKey("k"));
        EXPECT_EQ(s.getString("k"), "2_0_6");
        EXPECT_EQ(s.getInt("k"), std::nullopt);
        EXPECT_EQ(s.getInt("k", 7), 7);
    });

    store_->setInt("k", -3);
    expectBothWays([](const SettingsStore& s) {
        EXPECT_EQ(s.getInt("k"), -3);
        EXPECT_EQ(s.getString("k"), std::nullopt);
    });
}

TEST_P(SettingsStoreContract, DeleteKeyAndDeleteAll) {
    store_->setInt("a", 1);
    store_->setString("b", "x");
    store_->setInt("c", 3);
    // Puts the three keys in the file, so the deletes below must remove stored rows and not merely
    // cancel pending writes.
    reopen();

    store_->deleteKey("a");
    // Deleting a key that was never set must do nothing, and must not spoil the flush that
    // follows.
    store_->deleteKey("never-set");
    expectBothWays([](const SettingsStore& s) {
        EXPECT_FALSE(s.hasKey("a"));
        EXPECT_EQ(s.getInt("a"), std::nullopt);
        EXPECT_EQ(s.getString("b"), "x");
        EXPECT_EQ(s.getInt("c"), 3);
    });

    store_->deleteAll();
    expectBothWays([](const SettingsStore& s) {
        EXPECT_FALSE(s.hasKey("b"));
        EXPECT_FALSE(s.hasKey("c"));
    });
}

TEST_P(SettingsStoreContract, KeysAndValuesRoundTripExactly) {
    // Covers text that would break SQL pasted together from strings, and values a C string can't
    // carry. The entries with a NUL are built with explicit lengths, 10 and 3, because the plain
    // constructor would stop at the NUL and leave "nul" and "a".
    const std::vector<std::pair<std::string, std::string>> strings{
        {"", "empty key"},
        {"empty value", ""},
        {"quote'; DROP TABLE settings; --", "'); DELETE FROM settings; --"},
        {"h\xc3\xa9ros \xe2\x9a\x94", "\xe2\x9c\x93 unicode"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"long", std::string(20000, 'z')},
    };
    const std::vector<std::pair<std::string, int>> ints{
        {"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}, {"minus one", -1}};
    for (const auto& [key, value] : strings) store_->setString(key, value);
    for (const auto& [key, value] : ints) store_->setInt(key, value);

    expectBothWays([&](const SettingsStore& s) {
        for (const auto& [key, value] : strings) EXPECT_EQ(s.getString(key), value) << key;
        for (const auto& [key, value] : ints) EXPECT_EQ(s.getInt(key), value) << key;
        // Keys differing only after an embedded NUL are distinct keys.
        EXPECT_FALSE(s.hasKey("nul"));
    });
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsStoreContract,
                         ::testing::Values(StoreKind::memory, StoreKind::sqlite),
                         [](const ::testing::TestParamInfo<StoreKind>& store) {
                             // The returned text becomes part of the test's name, so it must be
                             // unique and made of letters, digits or underscores.
                             return store.param == StoreKind::memory ? std::string("Memory")
                                                                     : std::string("Sqlite");
                         });

// ---- The SQLite store's file, flush and recovery. ------------------------------------------------

class SqliteSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { log_ = quietLog(); }
    std::string path() const { return (folder_.path() / "settings.db").string(); }

    gbtest::ScratchDir folder_{"settings"};
    eng::Log log_;
};

TEST_F(SqliteSettingsStoreTest, OnlyFlushedWritesReachTheNextStore) {
    // Neither "not" nor "yet" exists, so the store has to create the folders itself.
    const std::string nested = (folder_.path() / "not" / "yet" / "settings.db").string();
    {
        SqliteSettingsStore store(nested, log_);
        EXPECT_TRUE(store.persistent());
        store.setInt("cystalnum", 7);
        store.setString("hero2state", "3_1_0");
        ASSERT_TRUE(store.flush());
        store.setInt("levelPassed", 1);
        store.setString("hero2state", "4_1_0");
        store.deleteKey("cystalnum");
        // Destroyed without a flush: the last three writes are dropped.
    }
    // Sees the state of the single flush: cystalnum is 7 again although it was deleted later, and
    // hero2state is still "3_1_0".
    SqliteSettingsStore second(nested, log_);
    EXPECT_EQ(second.getInt("cystalnum"), 7);
    EXPECT_EQ(second.getString("hero2state"), "3_1_0");
    EXPECT_FALSE(second.hasKey("levelPassed"));
    EXPECT_EQ(second.takeNotice(), std::nullopt);
    // Creating the folders and a new file is normal and logs nothing.
    EXPECT_TRUE(log_.lines().empty());
}

// The second flush has to give the result of its changes in the order they were made. The file
// starts with a, b and old; deleteAll wipes these and the pending changes to a and b, and only new
// = 5 remains. Applying deleteAll last would lose new, and leaving it out would let old survive.
TEST_F(SqliteSettingsStoreTest, LaterChangesToOneKeyWinWithinAFlush) {
    {
        SqliteSettingsStore store(path(), log_);
        store.setInt("a", 1);
        store.setInt("b", 2);
        store.setInt("old", 9);
        ASSERT_TRUE(store.flush());

        store.deleteKey("a");
        store.setInt("a", 3);  // deleted, then set again
        store.setInt("b", 4);
        store.deleteKey("b");  // set, then deleted
        store.deleteAll();     // everything so far goes ...
        store.setInt("new", 5);  // ... but what follows stays
        ASSERT_TRUE(store.flush());
    }
    SqliteSettingsStore second(path(), log_);
    EXPECT_FALSE(second.hasKey("a"));
    EXPECT_FALSE(second.hasKey("b"));
    EXPECT_FALSE(second.hasKey("old"));
    EXPECT_EQ(second.getInt("new"), 5);

    // Sets a key whose row an earlier flush removed, so the write has to create the row again.
    second.setInt("a", 3);
    second.deleteKey("new");
    ASSERT_TRUE(second.flush());
    SqliteSettingsStore third(path(), log_);
    EXPECT_EQ(third.getInt("a"), 3);
    EXPECT_FALSE(third.hasKey("new"));
}

TEST_F(SqliteSettingsStoreTest, FailedFlushRollsBackAndKeepsChangesPending) {
    SqliteSettingsStore store(path(), log_);
    store.setInt("a", 1);
    ASSERT_TRUE(store.flush());

    // Another writer makes the file refuse one of the rows; the delete of "a" runs before it.
    runSql(path(), "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'b' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    store.deleteKey("a");
    store.setInt("b", 2);
    // The file takes the delete of "a" and then refuses "b". Both belong to one transaction, so
    // the file must still hold a = 1, while the store itself goes on answering with the new state.
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_NE(log_.lines()[0].find(path()), std::string::npos) << log_.lines()[0];
    EXPECT_EQ(store.getInt("b"), 2);
    EXPECT_FALSE(store.hasKey("a"));
    // A second store reads the file while the first is still open, so it sees what was committed,
    // not what the first holds in memory.
    EXPECT_EQ(SqliteSettingsStore(path(), log_).getInt("a"), 1) << "the delete was not rolled back";

    runSql(path(), "DROP TRIGGER refuse");
    // Nothing is set again before this call: the retry succeeds only if the failed flush kept both
    // changes pending.
    EXPECT_TRUE(store.flush());
    SqliteSettingsStore after(path(), log_);
    EXPECT_FALSE(after.hasKey("a"));
    EXPECT_EQ(after.getInt("b"), 2);
    EXPECT_EQ(log_.lines().size(), 1u);
}

TEST_F(SqliteSettingsStoreTest, UnwritableLocationRunsInMemory) {
    // A plain file stands where a folder is needed. This blocks even root, whom read-only
    // permissions would not stop.
    writeBytes(folder_.path() / "plain-file", "x");
    const std::string blocked = (folder_.path() / "plain-file" / "settings.db").string();
    SqliteSettingsStore store(blocked, log_);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(log_.lines().size(), 1u);
    store.setInt("sound", 1);
    EXPECT_EQ(store.getInt("sound"), 1);
    // The failure is reported through the return value alone; the log keeps its one line from the
    // opening, so repeated flushes don't fill it.
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.takeNotice(), std::nullopt);
    EXPECT_EQ(log_.lines().size(), 1u);
}

// Files that are there but are not a usable store of ours: each is set aside untouched and the
// store starts fresh at the same path.
struct DamagedCase {
    // Ends up in the test's name, so it may hold no spaces or punctuation.
    const char* name;
    std::function<void(const fs::path&)> make;
};

// The parameter is mixed into the existing fixture, so these tests get its folder and log;
// deriving from TestWithParam as well would bring in a second Test base.
class DamagedFileTest : public SqliteSettingsStoreTest,
                        public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, IsSetAsideAndTheStoreStartsFresh) {
    GetParam().make(path());
    const std::string original = readBytes(path());
    // An ASSERT that fails inside make leaves only that function, so this stops the test when no
    // file was written.
    ASSERT_FALSE(original.empty());

    std::string aside;
    {
        SqliteSettingsStore store(path(), log_);
        ASSERT_EQ(log_.lines().size(), 1u);
        const std::string line = log_.lines()[0];

        const std::set<std::string> names = filesIn(folder_.path());
        // Exactly the fresh store and the file set aside; a leftover journal or a second copy
        // would also fail here.
        ASSERT_EQ(names.size(), 2u);
        for (const auto& name : names)
            if (name != "settings.db") aside = (folder_.path() / name).string();
        // regex_match must cover the whole name, so a numbered ending is refused: with no name
        // already taken, none is needed.
        EXPECT_TRUE(std::regex_match(fs::path(aside).filename().string(),
                                     std::regex(R"(settings\.db\.damaged-\d{8}-\d{6})")))
            << aside;
        EXPECT_EQ(readBytes(aside), original);
        EXPECT_NE(line.find(path()), std::string::npos) << line;
        EXPECT_NE(line.find(aside), std::string::npos) << line;

        const auto notice = store.takeNotice();
        ASSERT_TRUE(notice.has_value());
        EXPECT_EQ(*notice, "Your saved progress could not be read and was set aside; the game starts fresh.");
        // The notice is handed over once, so the player is not told twice.
        EXPECT_EQ(store.takeNotice(), std::nullopt);

        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_FALSE(store.hasKey("cystalnum"));
        // Saving and reopening shows that the replacement is itself a good store. Had it been
        // judged damaged, the reopened store would have a notice and the log a second line.
        store.setInt("cystalnum", 12);
        EXPECT_TRUE(store.flush());
    }
    SqliteSettingsStore reopened(path(), log_);
    EXPECT_EQ(reopened.getInt("cystalnum"), 12);
    EXPECT_EQ(reopened.takeNotice(), std::nullopt);
    EXPECT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(readBytes(aside), original);
}

// Both cases with a bad row use these columns, so their files differ only in the row.
const std::string plainColumns =
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT";

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"GarbageBytes",
                    [](const fs::path& p) {
                        std::string bytes = "these are not the bytes of a database\n";
                        // The filler follows a fixed formula, so the file is the same on every
                        // run: the first bytes are 11, 48 and 85, and the values stay between 0
                        // and 250.
                        for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) % 251));
                        writeBytes(p, bytes);
                    }},
        DamagedCase{"OtherTablesOnly",
                    [](const fs::path& p) {
                        // A sound SQLite database, but without a settings table, so opening it
                        // without an error is not enough to accept it.
                        runSql(p, "CREATE TABLE scores (name TEXT, score INTEGER);"
                                  "INSERT INTO scores VALUES ('a', 1)");
                    }},
        DamagedCase{"SettingsTableOfAnotherShape",
                    [](const fs::path& p) {
                        runSql(p, "CREATE TABLE settings (key TEXT PRIMARY KEY, value);"
                                  "INSERT INTO settings VALUES ('a', 1)");
                    }},
        DamagedCase{"RowOfUnknownKind",
                    [](const fs::path& p) {
                        runSql(p, "CREATE TABLE settings (" + plainColumns + ");"
                                  "INSERT INTO settings VALUES ('a', 7, 1, NULL)");
                    }},
        DamagedCase{"IntOutOfRange",
                    [](const fs::path& p) {
                        // The number is 2 to the power 40, far above INT_MAX. Its low 32 bits are
                        // all zero, so simply cutting it down to an int would read it as a
                        // believable 0.
                        runSql(p, "CREATE TABLE settings (" + plainColumns + ");"
                                  "INSERT INTO settings VALUES ('a', 0, 1099511627776, NULL)");
                    }},
        DamagedCase{"ScribbledPage",
                    [](const fs::path& p) {
                        {
                            // The file is made with a log of its own, so the test's log counts
                            // only the lines of the store under test.
                            eng::Log log = quietLog();
                            SqliteSettingsStore store(p.string(), log);
                            // 300 values of 100 bytes come to at least 30,000 bytes, well over the
                            // three pages of 4096 asserted below, so the second page is sure to
                            // exist.
                            for (int i = 0; i < 300; ++i)
                                store.setString("key" + std::to_string(i), std::string(100, 'v'));
                            ASSERT_TRUE(store.flush());
                        }
                        std::string bytes = readBytes(p);
                        ASSERT_GT(bytes.size(), 3u * 4096u);
                        // Overwrites bytes 4104 to 8191: the second page except its first eight
                        // bytes. The first page, with the file header, stays whole, so the file
                        // still looks like a database at first sight.
                        for (std::size_t i = 4096 + 8; i < 2 * 4096; ++i) bytes[i] = '\xa5';
                        writeBytes(p, bytes);
                    }},
        // A key changed in its row but not in the key index (page 2 holds the rows, page 3 the
        // index): every page reads well, yet a delete through the index would miss the row.
        DamagedCase{"KeyOutOfStepWithItsIndex",
                    [](const fs::path& p) {
                        {
                            eng::Log log = quietLog();
                            SqliteSettingsStore store(p.string(), log);
                            store.setInt("cystalnum", 12);
                            store.setString("hero0state", "3_1_0");
                            store.setInt("levelPassed", 2);
                            ASSERT_TRUE(store.flush());
                        }
                        std::string bytes = readBytes(p);
                        const std::size_t at = bytes.find("hero0state", 4096);
                        ASSERT_LT(at, 2u * 4096u);
                        // The new key also has 10 characters, so no length or offset in the page
                        // changes and only the text differs from the index.
                        bytes.replace(at, 10, "window.xte");
                        writeBytes(p, bytes);
                    }}),
    [](const ::testing::TestParamInfo<DamagedCase>& file) { return std::string(file.param.name); });

TEST_F(SqliteSettingsStoreTest, SettingAsideNeverReplacesAnEarlierDamagedFile) {
    // Earlier damaged files under every name the current clock could give.
    std::vector<fs::path> earlier;
    const std::time_t now = std::time(nullptr);
    // Five names, from one second ago to three seconds ahead, so the store meets a taken name even
    // if the clock ticks on before it opens. The stamps use local time, as the store's must for
    // the names to collide.
    for (std::time_t t = now - 1; t <= now + 3; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        earlier.push_back(path() + ".damaged-" + stamp);
        writeBytes(earlier.back(), "earlier " + std::string(stamp));
    }
    writeBytes(path(), "garbage garbage garbage garbage garbage garbage garbage garbage");

    SqliteSettingsStore store(path(), log_);
    EXPECT_TRUE(store.takeNotice().has_value());

    // The stamp is the last 15 characters of the name: eight for the date, a dash and six for the
    // time. Each file must still hold the text written under its own stamp.
    for (const auto& file : earlier)
        EXPECT_EQ(readBytes(file), "earlier " + file.string().substr(file.string().size() - 15));
    std::vector<std::string> added;
    for (const auto& name : filesIn(folder_.path()))
        if (name != "settings.db" && !std::count(earlier.begin(), earlier.end(), folder_.path() / name))
            added.push_back(name);
    ASSERT_EQ(added.size(), 1u);
    // With the plain name taken, the store adds "-1" rather than overwriting it.
    EXPECT_TRUE(std::regex_match(added[0], std::regex(R"(settings\.db\.damaged-\d{8}-\d{6}-1)")))
        << added[0];
    EXPECT_EQ(readBytes(folder_.path() / added[0]),
              "garbage garbage garbage garbage garbage garbage garbage garbage");
}

namespace {

// What a store opened in a child process saw, sent back through a pipe: the child may give up root
// so that file permissions apply to it.
struct ChildView {
    bool persistent = false;
    bool flushed = false;
    std::string notice;  // "" for none
    std::vector<std::string> log;
};

// Runs `open` in a child process that is not root; nullopt (with `why`) when that cannot be had.
std::optional<ChildView> openAsNonRoot(const std::function<ChildView()>& open, std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) {
        why = "no pipe";
        return std::nullopt;
    }
    // The child works on a copy of the whole process, so `open` may use the fixture, but nothing
    // it changes in memory comes back; only the pipe does. If fork fails, no data arrives and the
    // size check below reports it.
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // nobody:nogroup, the usual unprivileged user.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
        const ChildView v = open();
        // Sent as two digits, the notice, a newline, then each log line with its own newline. A
        // newline inside the notice or a log line would be read back as a further line.
        std::string out = std::string(v.persistent ? "1" : "0") + (v.flushed ? "1" : "0") + v.notice + "\n";
        for (const auto& line : v.log) out += line + "\n";
        if (write(fds[1], out.data(), out.size()) != static_cast<ssize_t>(out.size())) _exit(1);
        // _exit skips the exit handlers and buffered output copied from the test program, which
        // would otherwise run or print twice.
        _exit(0);
    }
    // While the parent holds the writing end open, the read loop never sees the end of the data
    // and would wait for ever. Reading comes before waitpid because a child with more output than
    // the pipe holds can't exit until it is read.
    close(fds[1]);
    std::string in;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) in.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // The shortest good message is two digits and a newline, hence three bytes.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || in.size() < 3) {
        why = WIFEXITED(status) && WEXITSTATUS(status) == 77
                  ? "running as root, and cannot become an unprivileged user for whom a read-only folder holds"
                  : "the child process failed";
        return std::nullopt;
    }
    ChildView v;
    v.persistent = in[0] == '1';
    v.flushed = in[1] == '1';
    // For "10\n" the newline is at index 2, so the notice is empty and the loop has nothing to
    // read.
    std::size_t end = in.find('\n');
    v.notice = in.substr(2, end - 2);
    for (std::size_t pos = end + 1; pos < in.size(); pos = end + 1) {
        end = in.find('\n', pos);
        v.log.push_back(in.substr(pos, end - pos));
    }
    return v;
}

}  // namespace

// A damaged file whose folder cannot be changed cannot be set aside: it stays as it is, nothing is
// saved this session, and the player is told so rather than that it was set aside.
TEST_F(SqliteSettingsStoreTest, DamagedFileInAReadOnlyFolderStaysAndTheNoticeSaysSo) {
    const std::string damaged = "garbage garbage garbage garbage garbage garbage garbage garbage";
    writeBytes(path(), damaged);
    fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    // The folder can be listed and entered but not changed, so no file in it can be renamed or
    // created. Root passes over these modes, which is why the store is opened in a child.
    fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    std::string why;
    const std::optional<ChildView> seen = openAsNonRoot(
        [this] {
            eng::Log log = quietLog();
            SqliteSettingsStore store(path(), log);
            ChildView v;
            v.persistent = store.persistent();
            store.setInt("cystalnum", 3);
            v.flushed = store.flush();
            v.notice = store.takeNotice().value_or("");
            v.log = log.lines();
            return v;
        },
        why);
    // Write permission comes back before the skip can leave the test, so the folder can be changed
    // again however the test ends.
    fs::permissions(folder_.path(), fs::perms::owner_all);
    if (!seen) GTEST_SKIP() << why;

    EXPECT_FALSE(seen->persistent);
    EXPECT_FALSE(seen->flushed);
    EXPECT_EQ(seen->notice,
              "Your saved progress could not be read, nor moved aside (its folder cannot be changed); the game "
              "starts fresh and saves nothing this session, leaving the file as it is.");
    EXPECT_EQ(seen->notice.find("was set aside"), std::string::npos);
    ASSERT_GE(seen->log.size(), 1u);
    EXPECT_NE(seen->log[0].find("nor set aside"), std::string::npos) << seen->log[0];
    EXPECT_NE(seen->log[0].find(path()), std::string::npos) << seen->log[0];
    // No renamed copy, fresh store or journal may appear beside the file.
    EXPECT_EQ(filesIn(folder_.path()), (std::set<std::string>{"settings.db"}));
    EXPECT_EQ(readBytes(path()), damaged);
}

// ---- Where the store lives. ------------------------------------------------------------------------

namespace {

// Sets or unsets an environment variable for one scope.
class EnvOverride {
public:
    // The old value is copied because the pointer from getenv may go stale once the variable
    // changes. A null value unsets the variable, which is not the same as setting it to "". The
    // name is kept as a pointer, so it must outlive this object; string literals do.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, at the end of some other scope.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name_;
    // Empty when the variable was not set, so the destructor can unset it again instead of leaving
    // it as "".
    std::optional<std::string> old_;
};

}  // namespace

TEST(SettingsStoreLocation, FollowsOverrideThenXdgThenHome) {
    struct Case {
        const char* dataDirOverride;
        const char* xdg;  // nullptr: unset
        const char* expectedDir;
    };
    // An override is used exactly as given, trailing slash included, with no "gatebreaker" added.
    // An empty override counts as none. XDG_DATA_HOME counts only when it is an absolute path:
    // unset, empty or "relative/dir" falls through to .local/share under HOME.
    const Case cases[] = {
        {"/tmp/trial", "/xdg", "/tmp/trial"},
        {"/tmp/trial/", "/xdg", "/tmp/trial/"},
        {nullptr, "/xdg", "/xdg/gatebreaker"},
        {"", "/xdg", "/xdg/gatebreaker"},
        {nullptr, "", "/home/player/.local/share/gatebreaker"},
        {nullptr, nullptr, "/home/player/.local/share/gatebreaker"},
        {nullptr, "relative/dir", "/home/player/.local/share/gatebreaker"},
    };
    EnvOverride home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("override=") + (c.dataDirOverride ? c.dataDirOverride : "(none)") +
                     " XDG_DATA_HOME=" + (c.xdg ? c.xdg : "(unset)"));
        // Lives for one round, so the variable is restored before the next case sets its own.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(SqliteSettingsStore::dataDir(c.dataDirOverride), c.expectedDir);
        // Compared as paths, so the file name follows "/tmp/trial/" and "/tmp/trial" alike,
        // whether or not a separator has to be added.
        EXPECT_EQ(fs::path(SqliteSettingsStore::defaultPath(c.dataDirOverride)),
                  fs::path(c.expectedDir) / "settings.db");
    }
}
