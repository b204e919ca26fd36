// The battle scene as the game ships it, played by the headless runner of the real binary: the
// first night from the start menu, hiring by click and by key.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct GameRun {
    int status = -1;
    std::vector<nlohmann::json> lines;
    std::string err;
};

GameRun runGame(const std::string& script) {
    static int serial = 0;
    const std::string dir =
        ::testing::TempDir() + "gb-icons-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + "/";
    std::filesystem::create_directories(dir + "data");
    std::ofstream(dir + "script.txt") << script;
    const std::string cmd = std::string(GB_BINARY) + " --headless --seed 3 --script - --data-dir " + dir + "data < " + dir +
                            "script.txt > " + dir + "out.txt 2> " + dir + "err.txt";
    GameRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream out(dir + "out.txt");
    for (std::string l; std::getline(out, l);) r.lines.push_back(nlohmann::json::parse(l, nullptr, false));
    std::stringstream err;
    err << std::ifstream(dir + "err.txt").rdbuf();
    r.err = err.str();
    return r;
}

}  // namespace

TEST(IconScript, TheFirstNightHiresByClickAndByKey) {
    const GameRun r = runGame(
        "load Game\n"
        "click btnPlay\n"
        "click h1\n"
        "get GameData\n"
        "click h1\n"  // within the cool-down: nothing
        "get GameData\n"
        "click h3\n"  // not on the first night
        "find PanelTip/text\n"
        "seconds 1.5\n"
        "key 1\n"  // cooled down: a second blademan
        "get GameData\n"
        "objects tag=Player\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 5u) << r.err;
    const auto& first = r.lines[0];
    EXPECT_EQ(first["coin"], 80);
    EXPECT_EQ(first["nPeople"], 1);
    EXPECT_EQ(first["heroBuild"], 1);
    EXPECT_EQ(first["unitScore"], 100);
    EXPECT_EQ(r.lines[1], first) << "the second click within the cool-down changes nothing";
    EXPECT_EQ(r.lines[2]["active"], true);
    EXPECT_EQ(r.lines[2]["components"]["UiText"]["text"], "Unlocks on Night 2");
    EXPECT_EQ(r.lines[3]["heroBuild"], 2);
    EXPECT_EQ(r.lines[3]["nPeople"], 2);
    int blademen = 0;
    for (const auto& o : r.lines[4]) blademen += o["name"] == "new_blademan";
    EXPECT_EQ(blademen, 2);
}
