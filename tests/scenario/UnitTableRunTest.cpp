// The real binary playing the first night with an assets folder whose unit table is changed: the
// table is where the battle takes its figures from, and a bad one stops the program with its line.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "support/GameRun.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The game's assets with the unit table spoilt or changed by `change`, below a folder of the
// test's own; the binary is pointed at it through GATEBREAKER_ASSETS for the runs in between.
class ChangedAssets {
public:
    explicit ChangedAssets(const std::function<void(json&)>& change) {
        const fs::path source = fs::path(GB_SOURCE_DIR) / "assets";
        const fs::path& root = root_.path();
        fs::create_directories(root / "data");
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().filename() != "data") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        json table = json::parse(gbtest::slurp((source / "data" / "units.json").string()));
        change(table);
        root_.write("data/units.json", table.dump(1));
        ::setenv("GATEBREAKER_ASSETS", root.c_str(), 1);
    }
    ~ChangedAssets() { ::unsetenv("GATEBREAKER_ASSETS"); }
    std::string tablePath() const { return root_.file("data/units.json"); }

private:
    gbtest::ScratchDir root_{"units"};
};

// Every hit-point figure the zombies on the field showed, once a second for 40 s of the first
// night, with one blademan hired at the start.
std::set<int> zombieHitPoints() {
    std::string script = "load Game\nclick btnPlay\nkey escape\nclick h1\n";
    for (int i = 0; i < 40; ++i) script += "seconds 1\nobjects tag=enemy\n";
    const gbtest::GameRun r = gbtest::runGame(script, "--headless --script - --seed 4");
    EXPECT_EQ(r.status, 0) << r.err;
    std::set<int> seen;
    for (const json& line : r.lines)
        for (const json& o : line)
            if (o.contains("hp") && o["name"] != "gate") seen.insert(o["hp"].get<int>());
    return seen;
}

TEST(UnitTableRun, TheBlademansDamageInTheTableIsWhatItsBlowsTake) {
    // A plain zombie of the first night starts with 60 hit points.
    const std::set<int> asShipped = zombieHitPoints();
    EXPECT_TRUE(asShipped.count(40)) << "one blow of 20";
    EXPECT_FALSE(asShipped.count(53));
    const ChangedAssets changed([](json& t) { t["heroes"]["BladeMan"]["damage"] = 7; });
    const std::set<int> withSeven = zombieHitPoints();
    EXPECT_TRUE(withSeven.count(53)) << "one blow of 7";
    EXPECT_TRUE(withSeven.count(46)) << "two blows of 7";
    EXPECT_FALSE(withSeven.count(40));
}

TEST(UnitTableRun, ABadRowStopsTheProgramWithItsLine) {
    const ChangedAssets changed([](json& t) { t["zombies"]["Gaint"]["speed"] = "slow"; });
    const gbtest::GameRun r = gbtest::runGame("load Game\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_NE(r.err.find("gatebreaker: " + changed.tablePath() +
                         ": zombies.Gaint.speed: expected a number from -1 to 1, got \"slow\"\n"),
              std::string::npos)
        << r.err;
}

}  // namespace
