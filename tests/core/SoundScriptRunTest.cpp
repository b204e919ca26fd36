// The sound object and the back key in the game's own scenes, through the real binary.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;

// Each test hands a script of commands to the game and checks what comes back: r.lines holds one
// JSON value for each command that answers (get, find, objects), and r.err holds the log. Commands
// such as load, key and frames add no entry, so the indexes count only the answering ones.
class SoundScriptRun : public gbtest::GameRunTest {
protected:
    // Compares whole lines, so a clip name inside a longer message does not count as a match.
    static bool hasLine(const std::string& text, const std::string& line) {
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);)
            if (l == line) return true;
        return false;
    }
};

TEST_F(SoundScriptRun, BackKeyLeadsFromLevelMenuToMainMenu) {
    const GameRun r = run("load LevelMenu\nget state\nkey escape\nframes 2\nget state\nobjects name=music\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0]["scene"], "LevelMenu");
    EXPECT_EQ(r.lines[0]["timeScale"], 1.0);
    EXPECT_EQ(r.lines[1]["scene"], "MainMenu");
    EXPECT_EQ(r.lines[1]["timeScale"], 1.5);
    // The music object from LevelMenu lives on into MainMenu, which has one of its own; a single
    // match shows that only one is left.
    EXPECT_EQ(r.lines[2].size(), 1u) << "MainMenu's own copy removed itself: " << r.lines[2].dump();
    EXPECT_TRUE(hasLine(r.err, "back key in scene 'LevelMenu'")) << "the back key logs the scene it was pressed in:\n" << r.err;
}

TEST_F(SoundScriptRun, BackKeyOnTheStartMenuLeavesTheBattleStopped) {
    // The 60 frames give the clock time to move if the key had started the battle; it must still
    // read 00:00.
    const GameRun r = run("load Game\nkey escape\nframes 60\nget state\nfind PanelTopBar/mainbg/TextTime\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0]["scene"], "Game");
    EXPECT_EQ(r.lines[0]["timeScale"], 0.0) << "no head start behind the open menu";
    EXPECT_EQ(r.lines[1]["text"], "00:00");
    EXPECT_TRUE(hasLine(r.err, "back key in scene 'Game'")) << r.err;
}

TEST_F(SoundScriptRun, OneMusicObjectPlaysThroughTheScenes) {
    // The answers alternate: entries 0, 2 and 4 are the music object in each scene, 1 and 3 the
    // lists that must hold exactly one.
    const GameRun r = run("load MainMenu\nfind music\nload LevelMenu\nframes 1\nobjects name=music\nfind music\n"
                          "load Game\nframes 1\nobjects name=music\nfind music\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 5u);
    const auto clipOf = [](const nlohmann::json& music) { return music["components"]["AudioSource"]; };
    EXPECT_EQ(clipOf(r.lines[0])["clip"], "bgsound");
    EXPECT_EQ(clipOf(r.lines[0])["isPlaying"], true);
    EXPECT_EQ(r.lines[1].size(), 1u) << r.lines[1].dump();
    EXPECT_EQ(clipOf(r.lines[2])["clip"], "bgsound") << "the menu music goes on";
    EXPECT_EQ(clipOf(r.lines[2])["isPlaying"], true);
    EXPECT_EQ(r.lines[3].size(), 1u) << r.lines[3].dump();
    EXPECT_EQ(clipOf(r.lines[4])["clip"], "bgmusic") << "battle brings its own music";
    EXPECT_EQ(clipOf(r.lines[4])["isPlaying"], true);
    EXPECT_TRUE(hasLine(r.err, "bgsound")) << "playing music logs the clip:\n" << r.err;
    // The log must also be free of complaints about the language object, its files and missing
    // clips.
    EXPECT_EQ(r.err.find("Localization is needed"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("cannot read language file"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("no sound clip"), std::string::npos) << r.err;
}

}  // namespace
