#pragma once
// The game built headless as a run builds it, in a scratch folder of its own that a fuzz target
// writes its input into: DIR/data is the data folder (the store, the logs), only errors are echoed.
// Made once per fuzzing process (the targets keep one in a function-local static).
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "lib/GameApp.h"

namespace fuzz {

struct HeadlessGame {
    std::string dir;
    std::unique_ptr<app::GameApp> app;

    // `name` keeps the folders of targets running at once apart.
    explicit HeadlessGame(const std::string& name)
        : dir((std::filesystem::temp_directory_path() / ("gb-fuzz-" + name + "-" + std::to_string(::getpid()))).string()) {
        std::filesystem::create_directories(dir + "/data");
        app::Options o;
        o.headless = true;
        o.seed = 1;
        o.dataDir = dir + "/data";
        app = std::make_unique<app::GameApp>(o);
        app->log().setEchoLevel(eng::Log::Level::error);
    }
};

}  // namespace fuzz
