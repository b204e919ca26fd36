#include "GameApp.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include <unistd.h>

#include <SDL.h>

#include "BattleRecorder.h"
#include "BotCommand.h"
#include "CoreServices.h"
#include "DemoMover.h"
#include "DemoPanel.h"
#include "ExitSignals.h"
#include "ReplayFile.h"
#include "ReplayPlayer.h"
#include "StoredWindowPlacement.h"
#include "WindowLoop.h"
#include "combat/UnitIndex.h"
#include "core/GameManager.h"
#include "core/PlayerOptions.h"
#include "engine/AudioSource.h"
#include "engine/AudioSystem.h"
#include "engine/MixerBackend.h"
#include "engine/SilentBackend.h"
#include "engine/CameraSystem.h"
#include "engine/InputCommands.h"
#include "engine/InputText.h"
#include "engine/LogFile.h"
#include "engine/ModalCard.h"
#include "engine/OffscreenBackend.h"
#include "engine/Renderer.h"
#include "engine/SceneBuilder.h"
#include "engine/ScriptRunner.h"
#include "engine/UiSystem.h"
#include "engine/WindowBackend.h"
#include "platform/SqliteSettingsStore.h"

#ifdef GB_JEMALLOC_SETTINGS
// jemalloc's settings for every program that runs the game (read as the process starts; MALLOC_CONF
// in the environment still has the last word). One arena: the game allocates on one thread, and
// each of a software renderer's drawing threads would otherwise take an arena of its own and keep
// its freed pages. Freed pages go back to the system after a second instead of ten, as a scene's
// first frame frees the images it rasterised all at once. Together 3 MB of a window's 154 MB
// peak, with the step and the frame as fast (docs/bench.md).
extern "C" {
const char* malloc_conf = "narenas:1,dirty_decay_ms:1000,muzzy_decay_ms:0";
}
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

// The battle as the self-running test mode plays it: the battle controller's test switch on (level
// code -1, heroes hired by themselves, waves at once) and no start menu, which would stop the game
// time and set a level of its own. An object the scene file lacks is left out, so the overrides
// never stop the scene from loading.
std::vector<eng::SceneOverride> testModeOverrides(const std::string& scenePath, const eng::LogChannel& log,
                                                  std::vector<std::string>* texts = nullptr) {
    static const char* const kTexts[] = {"GameMain:TestGenerator.isTesting=true", "PanelStartMenu.active=false"};
    std::vector<eng::SceneOverride> wanted;
    for (const char* t : kTexts) wanted.push_back(eng::SceneOverride::parse(t));
    std::shared_ptr<eng::SceneDocument> doc;
    try {
        doc = eng::SceneBuilder::read(scenePath, "Game");
    } catch (const std::exception& e) {
        log.error(std::string("test mode: cannot read the battle scene: ") + e.what());
        return wanted;
    }
    std::vector<eng::SceneOverride> usable;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const eng::SceneOverride& o = wanted[i];
        try {
            eng::SceneBuilder::applyOverrides(*doc, {o});
            usable.push_back(o);
            if (texts) texts->push_back(kTexts[i]);
        } catch (const eng::SceneError& e) {
            log.warning(std::string("test mode: ") + e.what());
        }
    }
    return usable;
}

}  // namespace

std::string GameApp::assetsDir() {
    if (const char* env = std::getenv("GATEBREAKER_ASSETS"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Beside the binary (a build folder), one up (the source tree), or where `cmake --install`
        // puts them (PREFIX/bin/gatebreaker, PREFIX/share/gatebreaker/assets).
        for (const fs::path& p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets",
                                  exe.parent_path().parent_path() / "share" / "gatebreaker" / "assets"})
            if (fs::is_directory(p / "scenes")) return p.string();
    }
    return std::string(GB_SOURCE_DIR) + "/assets";
}

std::string GameApp::logPath(const std::string& dataDir) {
    const std::string folder = plat::SqliteSettingsStore::dataDir(dataDir.empty() ? nullptr : dataDir.c_str());
    return (fs::path(folder) / "logs" / "gatebreaker.log").string();
}

GameApp::GameApp(Options options) : options_(std::move(options)) {
    // Every line goes to the data folder's log file. Headless runs keep the whole log on standard
    // error as it always was (scripts and tests read it there); the window tells the terminal only
    // of warnings and errors, stamped like the file, unless --verbose asks for everything.
    log_.setFile(std::make_unique<eng::LogFile>(logPath(options_.dataDir), [](const std::string& why) {
        std::fprintf(stderr, "gatebreaker: log file: %s; the run goes on without it\n", why.c_str());
    }));
    if (!options_.headless) {
        log_.setEchoFormat(eng::Log::EchoFormat::stamped);
        log_.setEchoLevel(options_.verbose ? eng::Log::Level::info : eng::Log::Level::warning);
    }
    if (options_.seed) random_.seedWide(*options_.seed);
    else random_.seed(std::random_device{}());
    eng::registerPhysicsComponents(components_);
    eng::registerSpriteComponents(components_);
    behaviours_.add<DemoMover>("DemoMover");
    // UI widgets and the demo panel behind the demo scene's buttons.
    eng::registerUiComponents(components_);
    behaviours_.add<DemoPanel>("DemoPanel");

    appLog_.info("assets in " + assetsDir());
    eng::WorldConfig cfg;
    cfg.sceneDirs = {assetsDir() + "/scenes"};
    cfg.backgroundLoadsWait = options_.headless;
    world_ = std::make_unique<eng::World>(behaviours_, components_, log_, random_, cfg);
    // A scene asked for by name must be there: a slip of the finger never opens another one.
    if (options_.sceneGiven) {
        std::error_code ec;
        const std::string path = world_->scenePath(options_.scene);
        if (!fs::is_regular_file(path, ec))
            throw StartError("--scene: no scene " + eng::InputText::quoted(options_.scene) + " (no file " +
                             eng::InputText::quoted(path, 200) + ")");
    }
    // --test-mode: every load of the battle, in the window or by a script, is the test mode, and
    // the window opens on the battle.
    std::vector<std::string> testModeTexts;
    if (options_.testMode) {
        world_->setLoadOverrides("Game", testModeOverrides(world_->scenePath("Game"), appLog_, &testModeTexts));
        if (options_.scene == Options{}.scene) options_.scene = "Game";
    }

    // Systems join the phases of the frame they name (engine/FramePhase.h); within a phase they run
    // in the order they are added below. So the input phase runs the services' cards, then the
    // social service's answers, then the widgets; the services phase the cards' countdowns, the
    // service clock, then the checkout's answers; the ui phase the widgets, then the notice banner.
    //
    // The local services' cards take the frame's presses before any widget does, and stop game
    // time while they show.
    cards_ = std::make_unique<eng::ModalCard>(log_, std::vector<std::string>{assetsDir() + "/fonts"});
    world_->addSystem(cards_.get());

    // Core state and services: the settings store in the data folder and the stand-in advert and
    // social services, handed with the world to the game's hub before any scene loads.
    // A replay reads its file first and keeps its store in a scratch folder of its own, filled
    // with the recorded settings: what it plays never changes the player's progress or scores.
    std::optional<ReplayFile> replayFile;
    if (!options_.replay.empty()) {
        try {
            replayFile = ReplayFile::read(options_.replay);
        } catch (const ReplayError& e) {
            throw StartError(e.what());
        }
        std::string templ = (fs::temp_directory_path() / "gatebreaker-replay-XXXXXX").string();
        if (!mkdtemp(templ.data())) throw StartError("--replay: cannot make a scratch folder for the replay's store");
        scratchDir_ = templ;
    }
    core_ = std::make_unique<CoreServices>(scratchDir_.empty() ? options_.dataDir : scratchDir_, assetsDir() + "/lang", log_, *cards_);
    if (replayFile) ReplayPlayer::prepareStore(*replayFile, core_->store());
    // The unit table, once per run; a bad one ends the run here with its line.
    try {
        CoreServices::registerBehaviours(behaviours_, combat::UnitTable::load(assetsDir() + "/data/units.json"));
    } catch (const combat::UnitTableError& e) {
        throw StartError(e.what());
    }
    core_->attach(*world_);
    core_->session().forcedLanguage = options_.language;
    // The units' looks find their targets in the sides sorted by x (combat/UnitIndex.h).
    unitIndex_ = std::make_unique<combat::UnitIndex>();
    world_->setContext<combat::UnitIndex>(unitIndex_.get());
    if (options_.adsFail) core_->ads().forceLoadsToFail();

    // Animation: controllers read once from assets/anim and shared; animators advance once per
    // physics step, so they follow the time scale.
    animation_ = std::make_unique<eng::AnimationSystem>(assetsDir() + "/anim");
    eng::registerAnimationComponents(components_, *animation_);
    world_->addSystem(animation_.get());

    // Camera and rendering: the camera takes each scene's settings and runs its shake in every
    // run; the renderer draws in the window's frames, and headless only for screenshots.
    cameraSystem_ = std::make_unique<eng::CameraSystem>();
    renderer_ = std::make_unique<eng::Renderer>(assetsDir() + "/sprites", log_);
    world_->addSystem(cameraSystem_.get());
    world_->addSystem(renderer_.get());
    if (options_.headless) world_->camera().setOutputSize(options_.width, options_.height);

    // UI: takes presses before the field, drawn over the sprites; laid out for the camera's output.
    ui_ = std::make_unique<eng::UiSystem>(log_, assetsDir() + "/sprites", std::vector<std::string>{assetsDir() + "/fonts"});
    ui_->setViewportSource([this] { return world_->camera().viewport(); });
    world_->addSystem(ui_.get());
    renderer_->addLayer(ui_.get());

    // A damaged settings file was set aside and the run starts fresh: the player is told once.
    notice_ = std::make_unique<eng::NoticeBanner>(log_, std::vector<std::string>{assetsDir() + "/fonts"});
    world_->addSystem(notice_.get());
    renderer_->addLayer(notice_.get());
    renderer_->addLayer(cards_.get());
    if (auto message = core_->store().takeNotice()) {
        appLog_.warning("notice: " + *message);
        notice_->show(*message, 10.0);
    }

    // Audio: the mixer for the window (silent, with one log line, when no device opens); silent
    // in headless runs, which keep the same playing state.
    eng::registerAudioComponents(components_);
    audio_ = std::make_unique<eng::AudioSystem>(
        options_.headless ? std::make_unique<eng::SilentBackend>() : eng::openMixerOrSilent(log_), assetsDir(), log_);
    world_->addSystem(audio_.get());
    // The hub's sound operations load their clips (sound\NAME) from this system's cache.
    core::GameManager::configureClips(*world_, &audio_->clips());
    // The player's options (volumes, UI scale, focus pause), from the store, applied before any scene.
    core::PlayerOptions::of(*world_).configure(audio_.get(), ui_.get());

    // Last, so that its sceneLoaded sees what every other system made of the new scene.
    if (!options_.record.empty()) {
        recorder_ = std::make_unique<BattleRecorder>(options_.record, *world_, core_->session(), core_->store(), *ui_, log_,
                                                     options_.seed);
        recorder_->setRunOverrides(testModeTexts);
        world_->addSystem(recorder_.get());
    } else if (!options_.headless && options_.replay.empty() &&
               core::PlayerOptions::readRecordBattles(core_->store(), log_)) {
        // The stored "recordBattles": every battle in the window to DATA/replays, the newest kept.
        const std::string data = plat::SqliteSettingsStore::dataDir(options_.dataDir.empty() ? nullptr : options_.dataDir.c_str());
        recorder_ = std::make_unique<BattleRecorder>(std::string(), *world_, core_->session(), core_->store(), *ui_, log_,
                                                     options_.seed);
        recorder_->recordToFolder((fs::path(data) / "replays").string(), [] {
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            char buf[32];
            std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
            return std::string(buf);
        });
        recorder_->setRunOverrides(testModeTexts);
        world_->addSystem(recorder_.get());
    }
    if (replayFile) player_ = std::make_unique<ReplayPlayer>(std::move(*replayFile), *world_, core_->session(), *ui_);
}

GameApp::~GameApp() {
    if (recorder_) recorder_->finish();
    if (!scratchDir_.empty()) {
        std::error_code ec;
        fs::remove_all(scratchDir_, ec);
    }
}

int GameApp::runScript() {
    ExitSignals::install();
    eng::ScriptRunner runner(*world_, std::cout, std::cerr);
    runner.setStopCheck([] { return ExitSignals::received() != 0; });
    core_->addRunnerCommands(runner);
    runner.addCommand("screenshot", [this](const std::vector<std::string>& a) { screenshot(a); });
    // `get card`: the service card on screen; `card LABEL`: press its button, then one frame.
    runner.addGetter("card", [this](const std::vector<std::string>& a) {
        if (!a.empty()) throw eng::ScriptError("get card takes no more words");
        return cards_->describe();
    });
    runner.addCommand("card", [this, &runner](const std::vector<std::string>& a) {
        std::string label;
        for (const std::string& w : a) label += (label.empty() ? "" : " ") + w;
        if (label.size() >= 2 && label.front() == '"' && label.back() == '"') label = label.substr(1, label.size() - 2);
        if (label.empty()) throw eng::ScriptError("card needs a button label");
        if (!cards_->showing()) throw eng::ScriptError("no card is showing");
        if (!cards_->press(label)) throw eng::ScriptError("the card has no button " + eng::InputText::quoted(label));
        runner.advanceFrames(1);
    });
    eng::addInputCommands(runner, *ui_, [this](eng::Vec2 p) { return world_->camera().worldToReference(p); });
    BotCommand::add(runner, *ui_, [this](eng::Vec2 p) { return world_->camera().worldToReference(p); }, options_.seed);
    if (recorder_) {
        runner.setFrameRunner([this](double seconds, int stepLimit) { recorder_->frame(seconds, stepLimit); });
        runner.setLoadObserver([this](const std::vector<std::string>& words) { recorder_->noteLoad(words); });
    }
    int status = 0;
    if (options_.script == "-") {
        status = runner.run(std::cin);
    } else {
        std::ifstream in(options_.script, std::ios::binary);
        if (!in) {
            std::cerr << "gatebreaker: cannot read script " << eng::InputText::quoted(options_.script, 200) << "\n";
            return 2;
        }
        status = runner.run(in);
    }
    return finish(status);
}

bool GameApp::beginReplay() {
    try {
        player_->begin();
    } catch (const ReplayError& e) {
        std::cerr << "gatebreaker: " << e.what() << "\n";
        return false;
    }
    return true;
}

int GameApp::runReplay() {
    ExitSignals::install();
    if (!beginReplay()) return finish(2);
    while (player_->next() && ExitSignals::received() == 0) {}
    if (!player_->finished()) return finish(0);  // ended by a signal: finish() gives its status
    std::cout << player_->verdict() << std::endl;
    return finish(player_->status());
}

int GameApp::runReplayWindow() {
    ExitSignals::install();
    const ReplayHeader& h = player_->file().header;
    std::unique_ptr<eng::WindowBackend> window;
    try {
        eng::WindowPlacement place;
        place.width = std::max(h.width, eng::WindowPlacement::kMinWidth);
        place.height = std::max(h.height, eng::WindowPlacement::kMinHeight);
        window = std::make_unique<eng::WindowBackend>("Gatebreaker replay", place);
    } catch (const std::runtime_error& e) {
        std::cerr << "gatebreaker: " << e.what() << "\n";
        return 1;
    }
    renderer_->setWindow(window.get());
    if (!beginReplay()) {
        renderer_->setWindow(nullptr);
        ui_->releaseRenderer(window->renderer());
        return finish(2);
    }
    // The viewer's speed: 0 paused, else recorded frames' real time per real second.
    double speed = 1;
    double budget = 0;
    bool told = false;
    const std::string name = fs::path(options_.replay).filename().string();
    WindowLoop loop(*world_, *window);
    loop.setStopCheck([] { return ExitSignals::received() != 0; });
    loop.setEventHandler([&speed](const SDL_Event& e) {
        if (e.type != SDL_KEYDOWN || e.key.repeat) return true;
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE: return false;
        case SDLK_SPACE: speed = speed > 0 ? 0 : 1; break;
        case SDLK_1: speed = 1; break;
        case SDLK_2: speed = 4; break;
        case SDLK_3: speed = 16; break;
        default: break;
        }
        return true;
    });
    loop.setFrameRunner([&](double seconds) {
        // Only the last of the frames run for one shown frame is drawn.
        renderer_->setWindow(nullptr);
        budget = std::min(budget + seconds * speed, 1.0);
        while (!player_->finished() && budget >= player_->nextFrameSeconds()) {
            budget -= player_->nextFrameSeconds();
            player_->next();
        }
        renderer_->setWindow(window.get());
        if (player_->finished()) {
            if (!told) {
                std::cout << player_->verdict() << std::endl;
                notice_->show(player_->verdict(), 1.0e6);
                told = true;
            }
        } else {
            const std::string pace = speed > 0 ? std::to_string(static_cast<int>(speed)) + "x" : "paused";
            notice_->show("replay " + name + "  second " + std::to_string(player_->second()) + "  " + pace +
                              "  (Space pause, 1: 1x, 2: 4x, 3: 16x, Esc ends)",
                          1.0);
        }
        renderer_->render(*world_);
    });
    loop.run();
    renderer_->setWindow(nullptr);
    ui_->releaseRenderer(window->renderer());
    if (!player_->finished()) return finish(0);
    return finish(player_->status());
}

int GameApp::finish(int status) {
    if (recorder_) recorder_->finish();
    // What the player earned is on disk when the program ends, however it ends short of a crash.
    if (!core_->store().flush()) appLog_.error("settings: the store could not be written at exit");
    if (const int sig = ExitSignals::received()) {
        appLog_.info("app: ended by signal " + std::to_string(sig));
        return 128 + sig;
    }
    return status;
}

// ------------------------------------------------------------------------------------------------
// The window and screenshots

void GameApp::screenshot(const std::vector<std::string>& args) {
    if (args.size() != 1) throw eng::ScriptError("screenshot needs one FILE.png");
    try {
        if (!screenshotTarget_) screenshotTarget_ = std::make_unique<eng::OffscreenBackend>(options_.width, options_.height);
    } catch (const std::runtime_error& e) {
        throw eng::ScriptError(e.what());
    }
    renderer_->renderTo(*world_, *screenshotTarget_);
    if (!screenshotTarget_->savePng(args[0])) throw eng::ScriptError("cannot write " + eng::InputText::shown(args[0], 200));
}

std::string GameApp::openStartScene() {
    std::vector<std::string> names{options_.scene};
    if (!options_.sceneGiven) names.push_back("Demo");
    for (const std::string& name : names) {
        std::error_code ec;
        if (!fs::exists(world_->scenePath(name), ec)) {
            appLog_.warning("no scene '" + name + "'");
            continue;
        }
        try {
            world_->loadSceneNow(name);
            return world_->sceneName();
        } catch (const std::exception& e) {
            appLog_.error(std::string("cannot open scene '") + name + "': " + e.what());
        }
    }
    return {};
}

int GameApp::runWindow() {
    // Ours before SDL's: SDL then leaves SIGINT and SIGTERM to us.
    ExitSignals::install();
    std::unique_ptr<eng::WindowBackend> window;
    try {
        // Where the player left it, when that still fits the displays.
        const std::optional<eng::WindowPlacement> stored = StoredWindowPlacement::read(core_->store(), log_);
        window = stored ? std::make_unique<eng::WindowBackend>("Gatebreaker", *stored) : std::make_unique<eng::WindowBackend>("Gatebreaker");
    } catch (const std::runtime_error& e) {
        std::cerr << "gatebreaker: " << e.what() << "\n";
        return 1;
    }
    if (!window->rejectedPlacement().empty())
        appLog_.warning("window: the stored " + window->rejectedPlacement() + "; opening the default 1280x720, centred");
    appLog_.info("window renderer: " + window->rendererName() + (window->vsync() ? ", vsync" : ", no vsync"));
    world_->camera().setOutputSize(window->width(), window->height());
    renderer_->setWindow(window.get());
    // Web addresses open in the player's browser, handed to SDL as they are: never through a shell.
    core_->platform().openUrl = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    // The scene the player named, or none: the error line is in the log (and on standard error).
    if (openStartScene().empty() && options_.sceneGiven) {
        renderer_->setWindow(nullptr);
        ui_->releaseRenderer(window->renderer());
        return finish(2);
    }
    WindowLoop loop(*world_, *window);
    loop.setStopCheck([] { return ExitSignals::received() != 0; });
    loop.setPlacementChanged([this, &window] { StoredWindowPlacement::write(core_->store(), *window); });
    if (recorder_) loop.setFrameRunner([this](double seconds) { recorder_->frame(seconds); });
    const int status = loop.run();
    StoredWindowPlacement::write(core_->store(), *window);  // flushed by finish()
    renderer_->setWindow(nullptr);
    ui_->releaseRenderer(window->renderer());  // the UI's textures go before the window's renderer
    return finish(status);
}

}  // namespace app
