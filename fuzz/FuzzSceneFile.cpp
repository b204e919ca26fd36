// A scene file loaded as the script line `load FILE OVERRIDE...` loads it: the input's bytes up to
// its first NUL are the file, each line after it one override (PATH:Type.field=JSON). The file lies
// in a folder beside the game's own parts (assets/scenes/parts), so that the real scenes' includes
// resolve, and it may include itself. The build, the adoption and one frame of the new scene run as
// in the game; what `load` turns into its one error line (a SceneError, a bad override) is a pass.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "engine/SceneDocument.h"
#include "engine/SceneOverride.h"
#include "engine/ScriptRunner.h"
#include "engine/World.h"

namespace {

namespace fs = std::filesystem;

// The game, the file each input is written to (beside a link to the real scene parts), and the
// runner whose `load` reads it.
struct Rig {
    fuzz::HeadlessGame game{"scene"};
    std::string file = game.dir + "/Fuzzed.json";
    std::ostringstream out, err;
    std::unique_ptr<eng::ScriptRunner> runner;

    Rig() {
        const fs::path parts = fs::path(app::GameApp::assetsDir()) / "scenes" / "parts";
        std::error_code ec;
        fs::create_directory_symlink(parts, fs::path(game.dir) / "parts", ec);
        runner = std::make_unique<eng::ScriptRunner>(game.app->world(), out, err);
    }
};

Rig& rig() {
    static Rig r;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Rig& r = rig();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    {
        std::ofstream f(r.file, std::ios::binary | std::ios::trunc);
        f << input.substr(0, nul);
    }
    std::vector<eng::SceneOverride> overrides;
    if (nul != std::string::npos) {
        std::istringstream lines(input.substr(nul + 1));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty()) continue;
            try {
                overrides.push_back(eng::SceneOverride::parse(line));
            } catch (const std::invalid_argument&) {
                return 0;  // `load` says the override is bad and loads nothing
            }
        }
    }
    try {
        r.game.app->world().loadSceneNow(r.file, overrides);
    } catch (const eng::SceneError&) {
        return 0;
    }
    r.runner->advanceFrames(1);
    r.out.str("");
    r.err.str("");
    return 0;
}
