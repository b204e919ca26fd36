#pragma once
// Everything one run of the game is made of, wired together: the log, the random source, the
// registries of behaviours and components, the world. main() and the scenario tests both build one.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/AnimationSystem.h"
#include "engine/BehaviourRegistry.h"
#include "engine/ComponentTypes.h"
#include "engine/Log.h"
#include "engine/LogChannel.h"
#include "engine/NoticeBanner.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace eng {
class AudioSystem;
class CameraSystem;
class ModalCard;
class OffscreenBackend;
class Renderer;
class UiSystem;
}  // namespace eng

namespace combat {
class UnitIndex;
}

namespace app {

class BattleRecorder;
class CoreServices;
class ReplayPlayer;

struct Options {
    bool headless = false;
    std::string script;              // file or "-" for standard input
    std::optional<std::uint64_t> seed;  // any 64-bit value; each seeds its own sequence
    std::string dataDir;             // empty: the user's data folder
    bool testMode = false;
    bool adsFail = false;            // every advert load fails (the failure paths, for trials)
    bool verbose = false;            // the window echoes every log line, not only warnings and errors
    int width = 1280, height = 720;  // screenshot size
    // The scene the window opens on (a name or a path to .json): the title screen.
    std::string scene = "MainMenu";
    // The scene was named on the command line: it must exist (the run stops with status 2 when it
    // does not), and the window never opens another in its place.
    bool sceneGiven = false;
    // --language CODE: the language of this run (core::Languages' index), over the stored choice
    // and the system's; not stored.
    std::optional<int> language;

    // The bot and the balance report (BotRun.h, BalanceRun.h).
    std::string botPolicy;  // --bot: one battle played headless by the bot with this policy
    int botLevel = 0;       // --level: the level code it plays (0..5, or -2 endless)
    int botTier = 0;        // --tier: the upgrade level of every row of every hero (0..6)
    bool balance = false;   // --balance: the report of many bot battles
    int balanceRuns = 20;   // --runs: battles per level, policy and tier
    std::vector<int> balanceLevels{0, 1, 2, 3, 4, 5};  // --levels
    std::string balanceOut = "balance";  // --out: the report's folder
    int balanceJobs = 0;    // --jobs: battles at once (0: one per core)
    // Record every battle of the run to this file (docs/replay.md); empty: none.
    std::string record;
    // Play this recorded battle back instead of the game (headless or in the window).
    std::string replay;
};

// A data file the run cannot start without is unusable; what() is the one line to show.
struct StartError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class GameApp {
public:
    // Throws StartError when the unit table cannot be used, or the scene named on the command line
    // (Options::sceneGiven) has no file.
    explicit GameApp(Options options);
    ~GameApp();

    // Runs the headless script; returns the exit status.
    int runScript();
    // Plays Options::replay back without a window, checking every hash; prints the verdict line;
    // returns 0 when every hash is equal, ReplayPlayer::kDiffersStatus at the first difference.
    int runReplay();
    // The same in the window, watched with the speed keys (Space pause, 1: 1x, 2: 4x, 3: 16x).
    int runReplayWindow();
    // Opens the game window on the start scene and runs until it is closed; returns the exit status.
    int runWindow();
    // Loads options().scene, else "Demo" when that file is missing or bad, else leaves the world
    // empty; a scene named on the command line has no stand-in (empty when it cannot be opened).
    // Returns the name of the scene opened (empty for none). Never throws.
    std::string openStartScene();

    eng::World& world() { return *world_; }
    eng::Log& log() { return log_; }
    const Options& options() const { return options_; }
    eng::Renderer& renderer() { return *renderer_; }
    eng::UiSystem& ui() { return *ui_; }
    eng::NoticeBanner& notice() { return *notice_; }
    eng::AudioSystem& audio() { return *audio_; }
    eng::ModalCard& cards() { return *cards_; }
    combat::UnitIndex& unitIndex() { return *unitIndex_; }

    // The log file of a run whose data folder is `dataDir` (empty: the user's data folder).
    static std::string logPath(const std::string& dataDir);

    // The folder holding scenes, sprites, sounds and language tables.
    static std::string assetsDir();

private:
    Options options_;
    eng::Log log_;
    eng::LogChannel appLog_{log_, "app"};
    eng::Random random_;
    eng::BehaviourRegistry behaviours_;
    eng::ComponentTypes components_;
    // Systems are declared before the world so that they outlive it.
    std::unique_ptr<eng::CameraSystem> cameraSystem_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::unique_ptr<eng::OffscreenBackend> screenshotTarget_;  // made at the first screenshot
    std::unique_ptr<eng::UiSystem> ui_;  // after the back ends: its textures go before their renderers
    std::unique_ptr<eng::NoticeBanner> notice_;  // platform messages to the player, over everything
    std::unique_ptr<eng::ModalCard> cards_;      // the local services' own cards (advert, checkout, board)
    std::unique_ptr<eng::AudioSystem> audio_;  // silent in headless runs
    std::unique_ptr<eng::AnimationSystem> animation_;  // before the world: it outlives it
    std::unique_ptr<CoreServices> core_;  // the settings store and services; outlives the world
    std::unique_ptr<combat::UnitIndex> unitIndex_;  // the sides sorted for the looks; outlives the world
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<BattleRecorder> recorder_;  // --record
    std::unique_ptr<ReplayPlayer> player_;      // --replay
    std::string scratchDir_;  // a replay's own data folder: it never touches the player's progress

    void screenshot(const std::vector<std::string>& args);
    // The end of a run: flushes the settings store; the status, or 128 + the signal that ended it.
    int finish(int status);
    bool beginReplay();
};

}  // namespace app
