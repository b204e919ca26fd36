// The window opens where the player left it: the placement read from the store and written back,
// what does not fit falling back to the default with one log line, and the real binary keeping it
// across a run ended by a signal. Runs on SDL's dummy video driver (one 1024x768 display).
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/BehaviourRegistry.h"
#include "engine/ComponentTypes.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/WindowBackend.h"
#include "engine/World.h"
#include "lib/StoredWindowPlacement.h"
#include "lib/WindowLoop.h"
#include "platform/MemorySettingsStore.h"
#include "support/GameRun.h"

namespace {

using app::StoredWindowPlacement;
using eng::WindowPlacement;

// Builds a placement with an explicit position: centred is cleared, so x and y count, and every
// field is set so that a case depends on no default.
WindowPlacement at(int x, int y, int w, int h, bool fullscreen = false) {
    WindowPlacement p;
    p.centred = false;
    p.x = x;
    p.y = y;
    p.width = w;
    p.height = h;
    p.fullscreen = fullscreen;
    return p;
}

// Gives each test its own empty settings store and a captured log, so a test can check both what
// was stored and that nothing, or exactly one line, was logged.
class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves out the test body, but TearDown still runs.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver here: " << SDL_GetError();
        log.setEcho(false);
        log.setCapture(true);
    }
    void TearDown() override {
        // After a skipped SetUp the video subsystem may not be up, so it is asked for first. SDL
        // counts initialisations, and this gives back the one taken in SetUp.
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    eng::Log log;
    plat::MemorySettingsStore store;
};

TEST_F(WindowPlacementTest, ResizedMovedAndFullScreenComeBackAtTheNextOpening) {
    {
        // The block ends this window's life before the next one opens, so what carries over to the
        // next window goes through the store. The write has to come while the window still exists.
        eng::WindowBackend w("test", at(50, 60, 800, 500));
        EXPECT_EQ(w.rejectedPlacement(), "");
        // Size and place are changed through SDL itself, behind the backend's back. The stored
        // values must therefore come from the live window: 960x540 at 20,30 and not the 800x500 at
        // 50,60 it was opened with.
        SDL_SetWindowSize(w.window(), 960, 540);
        SDL_SetWindowPosition(w.window(), 20, 30);
        StoredWindowPlacement::write(store, w);
    }
    std::optional<WindowPlacement> read = StoredWindowPlacement::read(store, log);
    ASSERT_TRUE(read.has_value());
    {
        eng::WindowBackend w("test", *read);
        const WindowPlacement p = w.placement();
        EXPECT_EQ(p.width, 960);
        EXPECT_EQ(p.height, 540);
        EXPECT_EQ(p.x, 20);
        EXPECT_EQ(p.y, 30);
        EXPECT_FALSE(p.fullscreen);
        // Full screen keeps the windowed size and place to come back to.
        w.setFullscreen(true);
        // Writes over the same keys while full screen. The windowed width must survive this, so
        // windowW is still 960 below and not the display's 1024.
        StoredWindowPlacement::write(store, w);
    }
    EXPECT_EQ(store.getInt("windowFullscreen"), 1);
    EXPECT_EQ(store.getInt("windowW"), 960);
    read = StoredWindowPlacement::read(store, log);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->fullscreen);
    eng::WindowBackend w("test", *read);
    EXPECT_TRUE(w.fullscreen());
    // Covers both reads above: a complete, valid set of values is read without a word.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(WindowPlacementTest, WhatDoesNotFitTheDisplaysOpensTheDefault) {
    struct Case {
        const char* what;
        WindowPlacement wanted;
        const char* why;  // "" when it fits
    };
    // The limits are tested one pixel to each side: 640x360 passes, 639 or 359 does not, and 1025
    // is one more than the display's width. For the position the centre decides: -300 + 800/2 =
    // 100 and 100 + 500/2 = 350 lie on the display, while 5000 + 400 does not. In the last case x
    // plus the width would be 2147483800, past the int maximum of 2147483647, so the check must
    // not rely on a plain int sum.
    const Case cases[] = {
        {"fits", at(30, 40, 900, 600), ""},
        {"the smallest size", at(0, 0, 640, 360), ""},
        {"partly off, centre on the display", at(-300, 100, 800, 500), ""},
        {"too narrow", at(0, 0, 639, 400), "size 639x400 is below 640x360"},
        {"too low", at(0, 0, 800, 359), "size 800x359 is below 640x360"},
        {"wider than the display", at(0, 0, 1025, 600), "size 1025x600 is larger than every display"},
        {"off to the right", at(5000, 0, 800, 500), "position 5000,0 is off every display"},
        {"far off, near the int's end", at(2147483000, -2147483000, 800, 500), "position 2147483000,-2147483000 is off every display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::WindowBackend w("test", c.wanted);
        EXPECT_EQ(w.rejectedPlacement(), c.why);
        const WindowPlacement p = w.placement();
        // The first character of why is zero for an empty string, so a case that fits keeps its
        // wanted size and a rejected one gets 1280x720. That default is itself wider than the
        // display, so the size limit applies to a requested placement and not to the fallback.
        EXPECT_EQ(p.width, *c.why ? 1280 : c.wanted.width);
        EXPECT_EQ(p.height, *c.why ? 720 : c.wanted.height);
    }
}

TEST_F(WindowPlacementTest, StoredValuesOfTheWrongKindReadAsNoneWithOneLine) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, plat::SettingsStore::Value>> stored;
        bool placement;
        const char* line;  // the log line's start, "" for none
    };
    // Nothing stored is a normal first start and stays silent, while a half-stored or mistyped
    // placement is dropped whole with one line naming the key at fault. The full-screen flag alone
    // is enough for a placement; a position and size are not required with it.
    const Case cases[] = {
        {"nothing stored", {}, false, ""},
        {"a width that is no number", {{"windowX", 1}, {"windowY", 1}, {"windowW", std::string("wide")}, {"windowH", 600}}, false,
         "window: stored windowW is not a number"},
        {"a part missing", {{"windowX", 1}, {"windowY", 1}, {"windowW", 900}}, false, "window: stored windowH is missing"},
        {"a full-screen flag of 2", {{"windowX", 1}, {"windowY", 1}, {"windowW", 900}, {"windowH", 600}, {"windowFullscreen", 2}},
         false, "window: stored windowFullscreen is not 0 or 1"},
        {"full screen, never windowed", {{"windowFullscreen", 1}}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share the fixture's one store and log, so keys or lines left from the case
        // before would change the result.
        store.deleteAll();
        log.clear();
        for (const auto& [key, value] : c.stored) {
            // The value's own type picks the setter, so a string really lands under windowW.
            // Anything that is neither int nor string would make std::get throw.
            if (const int* i = std::get_if<int>(&value)) store.setInt(key, *i);
            else store.setString(key, std::get<std::string>(value));
        }
        const std::optional<WindowPlacement> p = StoredWindowPlacement::read(store, log);
        EXPECT_EQ(p.has_value(), c.placement);
        if (*c.line) {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(c.line), std::string::npos) << log.lines()[0];
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
    // Reads what the last case of the loop left in the store, the full-screen flag alone, so that
    // case has to stay last.
    ASSERT_TRUE(StoredWindowPlacement::read(store, log)->centred) << "full screen over the default placement";
}

TEST(WindowLoopFocus, LosingTheFocusSetsTheFrameFlag) {
    // The loop's handling of one event needs no window of its own beyond the one it was given.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    {
        // The inner block makes sure that the window and the loop are gone before the video
        // subsystem is shut down below. Within it, objects go in reverse order of declaration: the
        // loop before the window and the world it was built on.
        eng::Log log;
        log.setEcho(false);
        eng::BehaviourRegistry reg;
        eng::ComponentTypes types;
        eng::Random rnd;
        eng::World world(reg, types, log, rnd, eng::WorldConfig{});
        eng::WindowBackend window("test");
        app::WindowLoop loop(world, window);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        int changes = 0;
        // Counts from before the first event on, so the total of 1 below shows two things: losing
        // the focus does not report a changed placement, and moving the window does.
        loop.setPlacementChanged([&] { ++changes; });
        EXPECT_TRUE(loop.handle(e));
        EXPECT_TRUE(world.input().focusLost());
        e.window.event = SDL_WINDOWEVENT_MOVED;
        loop.handle(e);
        EXPECT_EQ(changes, 1);
        // Starting a frame clears the flag, so game code has to look at it within the frame in
        // which the event arrived.
        world.input().beginFrame();
        EXPECT_FALSE(world.input().focusLost()) << "it lasts one frame";
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The real binary's window, ended by SIGTERM once it is up.
std::string runWindowUntilSignal(const gbtest::GameRunner& runner) {
    const std::string errFile = runner.dataDir() + "/../window.err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Runs in the child: its stderr goes to the file the parent polls, then the binary
        // replaces the process. The exit with 127 is reached only if that fails, and it keeps the
        // child from running on through the tests.
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::execl(GB_BINARY, GB_BINARY, "--data-dir", runner.dataDir().c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Up when it names its renderer; a generous bound for a loaded machine.
    for (int i = 0; i < 400 && gbtest::slurp(errFile).find("window renderer") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ::kill(pid, SIGTERM);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    // A normal exit with 128 + 15 = 143 is wanted, not death by the signal: the binary has to
    // catch SIGTERM and leave by itself, which gives it the chance to store the placement.
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 128 + SIGTERM) << gbtest::slurp(errFile);
    // Read only after waitpid has returned, so the log is complete up to the process's last line.
    return gbtest::slurp(errFile);
}

TEST(WindowPlacementRun, TheBinaryKeepsAGoodPlacementAndReplacesABadOne) {
    struct Case {
        const char* what;
        int x, y, w, h;
        int storedW, storedH;  // after the run
        bool logged;
    };
    const Case cases[] = {
        {"kept", 30, 40, 900, 600, 900, 600, false},
        {"too small: the default, told once", 30, 40, 300, 200, 1280, 720, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gbtest::GameRunner runner;
        // Three runs share this runner's data directory: this one plants the values by script, the
        // windowed one uses and rewrites them, and the last reads them back. The full-screen flag
        // is not planted, so the 0 found at the end was written by the windowed run.
        ASSERT_EQ(runner.run("set store windowX " + std::to_string(c.x) + "\nset store windowY " + std::to_string(c.y) +
                             "\nset store windowW " + std::to_string(c.w) + "\nset store windowH " + std::to_string(c.h) + "\n")
                      .status,
                  0);
        const std::string err = runWindowUntilSignal(runner);
        const std::string line = "window: the stored size";
        EXPECT_EQ(err.find(line) != std::string::npos, c.logged) << err;
        // The first and the last match are the same place when the line occurs once. With no match
        // both are npos, so this also holds for the case that logs nothing.
        EXPECT_EQ(err.find(line), err.rfind(line)) << "one line";
        const gbtest::GameRun after = runner.run("get store windowW\nget store windowH\nget store windowFullscreen\n");
        ASSERT_EQ(after.lines.size(), 3u) << after.err;
        EXPECT_EQ(after.lines[0], c.storedW);
        EXPECT_EQ(after.lines[1], c.storedH);
        EXPECT_EQ(after.lines[2], 0);
    }
}

}  // namespace
