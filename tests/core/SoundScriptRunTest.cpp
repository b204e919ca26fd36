// The sound object and the back key in the game's own scenes, through the real binary.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct GameRun {
    int status = -1;
    std::vector<nlohmann::json> lines;
    std::string err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class SoundScriptRun : public ::testing::Test {
protected:
    SoundScriptRun() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        base_ = ::testing::TempDir() + "sound-run-" + std::to_string(getpid()) + "-" + info->name() + "/";
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(base_);
    }
    ~SoundScriptRun() override { std::filesystem::remove_all(base_); }

    GameRun run(const std::string& script) {
        const std::string in = base_ + "script.txt", out = base_ + "out.txt", err = base_ + "err.txt";
        std::ofstream(in) << script;
        const std::string cmd = std::string(GB_BINARY) + " --headless --script - --data-dir " + base_ + "data < " +
                                in + " > " + out + " 2> " + err;
        GameRun r;
        const int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::istringstream lines(slurp(out));
        for (std::string l; std::getline(lines, l);) r.lines.push_back(nlohmann::json::parse(l, nullptr, false));
        r.err = slurp(err);
        return r;
    }
    static bool hasLine(const std::string& text, const std::string& line) {
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);)
            if (l == line) return true;
        return false;
    }

    std::string base_;
};

TEST_F(SoundScriptRun, BackKeyLeadsFromLevelMenuToMainMenu) {
    const GameRun r = run("load LevelMenu\nget state\nkey escape\nframes 2\nget state\nobjects name=music\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0]["scene"], "LevelMenu");
    EXPECT_EQ(r.lines[0]["timeScale"], 1.0);
    EXPECT_EQ(r.lines[1]["scene"], "MainMenu");
    EXPECT_EQ(r.lines[1]["timeScale"], 1.5);
    EXPECT_EQ(r.lines[2].size(), 1u) << "MainMenu's own copy removed itself: " << r.lines[2].dump();
    EXPECT_TRUE(hasLine(r.err, "LevelMenu")) << "the back key logs the scene it was pressed in:\n" << r.err;
}

TEST_F(SoundScriptRun, BackKeyInBattleOnlySetsTheSpeed) {
    const GameRun r = run("load Game\nkey escape\nframes 2\nget state\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0]["scene"], "Game");
    EXPECT_EQ(r.lines[0]["timeScale"], 1.5);
    EXPECT_TRUE(hasLine(r.err, "Game")) << r.err;
}

TEST_F(SoundScriptRun, OneMusicObjectPlaysThroughTheScenes) {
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
    EXPECT_EQ(r.err.find("Localization is needed"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("cannot read language file"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("no sound clip"), std::string::npos) << r.err;
}

}  // namespace
