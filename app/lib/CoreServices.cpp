/*
 * Builds one run's services around a single settings store, makes the game session from them and
 * lets scripts look into both. The constructor fills the platform bundle before it makes the
 * session, which is built from that bundle. attach() then puts the clock, the checkout and the
 * social service into the world's frames and attaches the session. Until attach() has set the
 * world, ensureRecord() does nothing, so a script sees the record as it was constructed.
 */
#include "CoreServices.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "battle/BattleFlowBehaviours.h"
#include "battle/HireBehaviours.h"
#include "combat/ProjectileBehaviours.h"
#include "combat/StrikeBehaviours.h"
#include "combat/UnitBehaviours.h"
#include "core/CoreBehaviours.h"
#include "core/GameData.h"
#include "core/GameDataCodec.h"
#include "core/GameManager.h"
#include "engine/ScriptRunner.h"
#include "engine/World.h"
#include "services/Purchaser.h"
#include "ui/MenuBehaviours.h"

namespace app {

namespace {

// Test hook of the local checkout: GATEBREAKER_TEST_KILL_AFTER_PENDING_PURCHASE=1 ends the process
// right after a confirmed purchase is recorded and before it is delivered.
bool killAfterPendingPurchase() {
    // Only the exact value "1" switches it on; unset, empty or "true" leave it off. The null test
    // comes first because a std::string cannot be built from a null pointer.
    const char* v = std::getenv("GATEBREAKER_TEST_KILL_AFTER_PENDING_PURCHASE");
    return v && std::string(v) == "1";
}

std::string purchasesPath(const std::string& dataDir) {
    // No folder given is passed as null, not as an empty string, just as the constructor does for
    // the store and the scores.
    const std::string folder = plat::SqliteSettingsStore::dataDir(dataDir.empty() ? nullptr : dataDir.c_str());
    return (std::filesystem::path(folder) / plat::LocalPurchaseService::kFileName).string();
}

}  // namespace

// Members are initialised in the order the header declares them, whatever the order here: store_
// must stay declared before the ads, social and platform members that are handed it.
CoreServices::CoreServices(const std::string& dataDir, const std::string& langDir, eng::Log& log, eng::ModalCard& cards)
    : store_(plat::SqliteSettingsStore::defaultPath(dataDir.empty() ? nullptr : dataDir.c_str()), log),
      ads_(log, cards, store_),
      social_(plat::ScoreDatabase::defaultPath(dataDir.empty() ? nullptr : dataDir.c_str()), store_, cards, log,
              [] { return static_cast<std::int64_t>(std::time(nullptr)); }),
      platform_{store_, ads_, social_, log, langDir},
      cards_(cards),
      purchases_(purchasesPath(dataDir), log, cards, killAfterPendingPurchase()) {
    clock_.add([this](double realSeconds) { ads_.advance(realSeconds); });
    // purchases_ is declared after platform_, so its pointer is filled in here, before the session
    // is made.
    platform_.purchases = &purchases_;
    session_ = std::make_unique<core::GameSession>(platform_);
}

CoreServices::~CoreServices() = default;

void CoreServices::registerBehaviours(eng::BehaviourRegistry& registry, std::shared_ptr<const combat::UnitTable> units) {
    core::registerCoreBehaviours(registry);
    combat::registerProjectileBehaviours(registry);
    combat::registerStrikeBehaviours(registry);
    combat::registerUnitBehaviours(registry, units);
    battle::registerBattleFlowBehaviours(registry, units);
    battle::registerHireBehaviours(registry, units);
    ui::registerMenuBehaviours(registry);
    registry.add<services::Purchaser>(services::Purchaser::className);
}

void CoreServices::attach(eng::World& world) {
    world_ = &world;
    world.addSystem(&clock_);
    // The checkout answers from the frame; the social service at the start of the next frame.
    world.addSystem(&purchases_);
    world.addSystem(&social_);
    session_->attach(world);
    services::Purchaser::connect(*session_);
}

void CoreServices::ensureRecord() {
    // The call is made for its effect, the hub's start. Once the session has a hub this does
    // nothing, so every record command can call it first.
    if (world_ && !world_->sceneName().empty() && !session_->hub) core::GameManager::getInstance(*world_);
}

void CoreServices::addRunnerCommands(eng::ScriptRunner& runner) {
    runner.addGetter("GameData", [this](const std::vector<std::string>& args) {
        if (!args.empty()) throw eng::ScriptError("get GameData takes no more words");
        ensureRecord();
        return core::GameDataCodec::toJson(*session_);
    });
    runner.addSetter("GameData.", [this](const std::string& field, const eng::Json& value) {
        ensureRecord();
        try {
            core::GameDataCodec::setField(*session_, field, value);
        } catch (const std::invalid_argument& e) {
            // Only a rejected field or value becomes the runner's error; other exceptions pass
            // through unchanged.
            throw eng::ScriptError(e.what());
        }
    });
    runner.addGetter("store", [this](const std::vector<std::string>& args) -> eng::Json {
        if (args.size() != 1) throw eng::ScriptError("expected get store KEY");
        // The whole number is tried before the string, and a key that has neither gives null.
        if (auto i = store_.getInt(args[0])) return *i;
        if (auto s = store_.getString(args[0])) return *s;
        return nullptr;
    });
    runner.addSetter("store ", [this](const std::string& key, const eng::Json& value) {
        // The range is checked before narrowing to int: 2147483647 is stored, 2147483648 refused.
        // Unsigned values are tested apart, since 18446744073709551615 read as a long long would
        // turn into -1 and pass.
        if (value.is_number_unsigned() ? value.get<unsigned long long>() <= INT_MAX
                                       : value.is_number_integer() && value.get<long long>() >= INT_MIN &&
                                             value.get<long long>() <= INT_MAX)
            store_.setInt(key, value.get<int>());
        else if (value.is_string())
            store_.setString(key, value.get<std::string>());
        else
            throw eng::ScriptError("the settings store holds a whole number or a \"string\", got " + value.dump());
        // Flushing at each set makes a failed write an error of this very command.
        if (!store_.flush()) throw eng::ScriptError("the settings store could not be written");
    });
}

}  // namespace app
