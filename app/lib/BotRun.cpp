#include "BotRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include <unistd.h>

#include "core/GameData.h"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr int kEndlessLevel = -2;

// A folder of its own under the system's temporary folder; removed when the run ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "gatebreaker-bot-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw StartError("--bot: cannot make a temporary data folder under " + fs::temp_directory_path().string());
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

std::string BotRun::script(const Options& o) {
    const core::GameData record;
    const bool endless = o.botLevel == kEndlessLevel;
    // The start menu offers the first night not yet won; the endless mode once every night is won.
    std::string s = "set store levelPassed " + std::to_string(endless ? record.totalLevel : o.botLevel) + "\n";
    const std::string tier = std::to_string(o.botTier);
    for (int hero = 0; hero < 5; ++hero)
        s += "set store " + core::GameData::heroStateKey(hero) + " \"" + tier + "_" + tier + "_" + tier + "\"\n";
    s += "load Game\n";
    s += endless ? "click btnEndless\n" : "click btnPlay\n";
    s += "bot " + o.botPolicy + "\n";
    return s;
}

int BotRun::run(Options o) {
    std::optional<TemporaryFolder> temporary;
    if (o.dataDir.empty()) {
        temporary.emplace();
        o.dataDir = temporary->path();
    }
    // The script is a file in the data folder, read as any --script is.
    const fs::path file = fs::path(o.dataDir) / "bot-run.script";
    {
        std::error_code ec;
        fs::create_directories(o.dataDir, ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << script(o);
        if (!out) throw StartError("--bot: cannot write " + file.string());
    }
    o.script = file.string();
    o.headless = true;
    GameApp game(o);
    return game.runScript();
}

}  // namespace app
