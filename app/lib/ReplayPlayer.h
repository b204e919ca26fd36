#pragma once
// Plays a recorded battle back (--replay FILE): puts the recorded state in place, loads the
// battle's scene with its overrides, then runs the recorded frames one by one, each with its
// input and exactly the physics steps it ran when recorded, and checks the state hash at every
// recorded second. So the replay does not depend on the speed it is watched at, the frame rate or
// the time scale of the moment: the frames and their inputs are keyed to the battle's steps.
#include <cstdint>
#include <string>

#include "ReplayFile.h"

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

class ReplayPlayer {
public:
    // Exit status of a replay whose state differs from the record (2 is a file that cannot be
    // used at all, 0 every hash equal).
    static constexpr int kDiffersStatus = 3;

    ReplayPlayer(ReplayFile file, eng::World& world, core::GameSession& session, eng::UiSystem& ui);

    // The recorded settings into the (scratch) store, before the run's options are read from it.
    static void prepareStore(const ReplayFile& file, plat::SettingsStore& store);
    // Loads the scene and puts the recorded record and random state in place. Throws ReplayError
    // when the record does not fit this game (an unknown field, a scene that does not load).
    void begin();
    // Runs the next recorded frame and checks what came due; false once the replay is over (its
    // end, or the first difference).
    bool next();
    bool finished() const { return done_; }
    // The battle's step and game second now.
    long long step() const;
    long long second() const { return step() / 50; }
    const ReplayFile& file() const { return file_; }
    // Real seconds the next recorded frame stands for when watched at 1x.
    double nextFrameSeconds() const;

    // The one line of the verdict, and the exit status: 0 equal, kDiffersStatus differs.
    const std::string& verdict() const { return verdict_; }
    int status() const { return status_; }

private:
    void run(int steps, const ReplayInput* input);
    void differs(long long second, const std::string& why);

    ReplayFile file_;
    eng::World& world_;
    core::GameSession& session_;
    eng::UiSystem& ui_;
    long long start_ = 0;
    std::size_t entry_ = 0;
    std::size_t inRun_ = 0;
    long long hashesEqual_ = 0;
    bool done_ = false;
    int status_ = 0;
    std::string verdict_;
};

}  // namespace app
