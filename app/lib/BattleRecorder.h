#pragma once
// Records every battle of a run (--record FILE): when a battle scene has loaded it writes the
// header (the state the battle starts from), then stands between the frame loop and the world:
// each frame's input is written with the battle step it began at and the steps it ran, and a
// frame ends at every whole game second, where the state hash is written. The record closes when
// the scene changes or the run ends. The first battle goes to FILE, later ones to FILE.2, FILE.3 ...
// In folder mode (the stored "recordBattles" in the window) every battle gets a file of its own,
// FOLDER/STAMP-levelN.rec, and only the newest kKeptInFolder records there are kept.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ReplayFile.h"
#include "engine/LogChannel.h"
#include "engine/WorldSystem.h"

namespace eng {
class UiSystem;
class World;
}  // namespace eng

namespace core {
class GameSession;
}

namespace plat {
class SettingsStore;
}

namespace app {

class BattleRecorder : public eng::WorldSystem {
public:
    // The scene that is a battle.
    static constexpr const char* kBattleScene = "Game";
    // The stored settings a battle depends on: its keys, options and the progress the hub reads.
    static const std::vector<std::string>& storedKeys();

    BattleRecorder(std::string path, eng::World& world, core::GameSession& session, plat::SettingsStore& store,
                   eng::UiSystem& ui, eng::Log& log, std::optional<std::uint64_t> seed);
    ~BattleRecorder() override;

    // Records kept in a folder: older ones beyond this count are removed when a battle begins.
    static constexpr std::size_t kKeptInFolder = 20;
    // The time stamp of a record's name in folder mode: the local time, YYYYMMDD-HHMMSS.
    using StampSource = std::function<std::string()>;

    // Every battle to its own file in `folder` (made when missing), named by `stamp` and the level
    // code: "20250101-120000-level3.rec" ("-2", "-3" ... before ".rec" when that name is taken).
    void recordToFolder(std::string folder, StampSource stamp);
    // The record files of `folder` (names STAMP-levelN.rec), oldest first.
    static std::vector<std::string> folderRecords(const std::string& folder);

    // Overrides every load of the battle gets from the run (the test mode's).
    void setRunOverrides(std::vector<std::string> overrides) { runOverrides_ = std::move(overrides); }
    // The words of a script's `load` line, before its scene is built.
    void noteLoad(const std::vector<std::string>& words) { loadWords_ = words; }
    // One frame through the recorder: World::frame, ended at the next whole second of the battle.
    void frame(double realSeconds, int stepLimit = -1);
    // Closes the record of the battle in progress.
    void finish();
    // The files written so far.
    const std::vector<std::string>& written() const { return written_; }

    eng::FramePhaseSet phases() const override { return {eng::FramePhase::sceneLoaded}; }
    void sceneLoaded(eng::World& world) override;

private:
    ReplayInput capture();
    void begin(ReplayHeader header);

    std::string nextPath(int level);
    void pruneFolder();

    std::string path_;
    std::string folder_;  // empty: not in folder mode
    StampSource stamp_;
    eng::World& world_;
    core::GameSession& session_;
    plat::SettingsStore& store_;
    eng::UiSystem& ui_;
    eng::LogChannel log_;
    std::optional<std::uint64_t> seed_;
    std::vector<std::string> runOverrides_;
    std::vector<std::string> loadWords_;
    ReplayWriter writer_;
    long long start_ = 0;  // the world's step count at the battle's start
    int battles_ = 0;
    bool inFrame_ = false;
    bool closeAfterFrame_ = false;
    std::optional<ReplayHeader> pending_;  // a battle loaded during a frame begins after it
    // The pointer as last written: a frame writes it again only when it changed.
    std::optional<ReplayInput> pointer_;
    std::vector<std::string> written_;
};

}  // namespace app
