#pragma once
// The platform services of one run (the settings store in the data folder, the local advert
// service, this machine's social service with its scores file and the local checkout with its
// purchase record, both beside the settings) and the wiring of the game's core to them and to the
// world. Also the runner's view of the game record and the store.
#include <memory>
#include <string>

#include "combat/UnitTable.h"
#include "core/GameSession.h"
#include "engine/Log.h"
#include "platform/LocalAdService.h"
#include "platform/LocalPurchaseService.h"
#include "platform/LocalSocialService.h"
#include "platform/Platform.h"
#include "platform/ServiceClock.h"
#include "platform/SqliteSettingsStore.h"

namespace eng {
class BehaviourRegistry;
class ModalCard;
class ScriptRunner;
class World;
}  // namespace eng

namespace app {

class CoreServices {
public:
    // dataDir: the --data-dir option, empty for the user's data folder.
    // cards: where the local services show their own cards to the player.
    CoreServices(const std::string& dataDir, const std::string& langDir, eng::Log& log, eng::ModalCard& cards);
    // The game session goes first, then the services it used. The world must be gone by then.
    ~CoreServices();
    CoreServices(const CoreServices&) = delete;
    CoreServices& operator=(const CoreServices&) = delete;

    // `units`: the run's unit table, handed to the behaviours that read it.
    static void registerBehaviours(eng::BehaviourRegistry& registry, std::shared_ptr<const combat::UnitTable> units);
    // Attaches this run's game session (record, hub, shared fields) to the world and puts the
    // services' clock into the world's frames; once, before any scene loads.
    void attach(eng::World& world);

    // `get GameData`, `set GameData.FIELD JSON`, `get store KEY`, `set store KEY JSON`.
    //
    // Looking into the record makes sure it exists and, once a scene is loaded, that the hub has
    // started (as the first behaviour asking for it would), so that the answer shows the stored
    // progress. Before the first load no hub is made (it must find the first scene's objects):
    // the record then shows its constructed values, and progress fields set then are replaced from
    // the store when the hub starts.
    void addRunnerCommands(eng::ScriptRunner& runner);

    plat::SettingsStore& store() { return store_; }
    plat::Platform& platform() { return platform_; }
    plat::LocalAdService& ads() { return ads_; }
    core::GameSession& session() { return *session_; }

private:
    void ensureRecord();

    plat::SqliteSettingsStore store_;
    plat::LocalAdService ads_;
    plat::LocalSocialService social_;
    plat::Platform platform_;
    plat::ServiceClock clock_;  // real time for the services' pending answers
    eng::World* world_ = nullptr;
    eng::ModalCard& cards_;
    plat::LocalPurchaseService purchases_;
    // Last: made once the services it refers to exist, and gone before them.
    std::unique_ptr<core::GameSession> session_;
};

}  // namespace app
