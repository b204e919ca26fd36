#pragma once
// One running game: the state that lives for the whole run and is shared by every scene — the
// game record, the service hub and what it was wired to, the class-level fields of the record, the
// hub, the purchase glue, Const and the fade, the player's options, and the handles of the
// single-instance behaviours. Whoever runs the game (the app's services, or a test) owns one
// session and attaches it to the world; the game reaches it only through that world
// (GameData::getInstance(world), GameManager::getInstance(world), Singleton<T>::Instance(world),
// PlayerOptions::of(world), PanelFade::returnType(world)), so two worlds with two sessions never
// share a field.
//
// The world does not own the session: the owner keeps it alive for as long as the world runs
// (objects leaving the world at its end may still reach it) and attaches another, or none, before
// it goes otherwise.
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "core/GameData.h"
#include "core/PlayerOptions.h"
#include "engine/ObjectId.h"

namespace eng {
class AudioClips;
class World;
}  // namespace eng

namespace plat {
struct Platform;
class PurchaseService;
}  // namespace plat

namespace core {

class GameManager;

class GameSession {
public:
    explicit GameSession(plat::Platform& platform);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Makes this the session of `world` (replacing any other) and the world the hub works in.
    void attach(eng::World& world);
    // The session attached to `world`; throws std::logic_error when there is none, since no game
    // code can run without one.
    static GameSession& of(const eng::World& world);
    static GameSession* find(const eng::World& world) noexcept;

    // The attached world; throws std::logic_error before attach().
    eng::World& world() const;
    plat::Platform& platform() const { return platform_; }

    // A reference for platform callbacks, which may answer after the session has gone: it reads
    // as expired then.
    std::weak_ptr<GameSession* const> weakRef() const { return self_; }

    // --- the record and GameData's class-level fields
    GameData record;          // GameData's `instance`: made with the session, constructed values
    std::string lastWindow;   // kept, never read
    bool isAds = true;        // adverts allowed; set from the stored "isAds" when the hub starts

    // --- the hub and GameManager's class-level fields
    std::unique_ptr<GameManager> hub;  // GameManager's `instance`: none until the first getInstance
    std::string systemLanguage;        // not used
    // The language the session shows (core::Languages' index): chosen when the hub starts,
    // changed by the player's choice; every scene's tables take it on their first lookup.
    int language = 0;
    // The command line's --language: wins over the stored choice and the system for this run.
    std::optional<int> forcedLanguage;
    eng::ObjectId purchaser;           // the object "Purchaser", found when the hub starts
    std::string publishKey;            // the store's public key, read when the hub starts
    // Where the sound operations load their clips; null: every name has no clip, so nothing plays.
    eng::AudioClips* clips = nullptr;

    // --- the purchase glue: how the hub buys and restores (set by the glue when the app connects it;
    // null: nothing can be bought), and the store's services once it reported ready
    void (*buyConsumable)(eng::World& world, const std::string& productId) = nullptr;
    void (*restorePurchases)(eng::World& world) = nullptr;
    plat::PurchaseService* m_StoreController = nullptr;
    plat::PurchaseService* m_StoreExtensionProvider = nullptr;

    // --- Const's fields that are not constants
    std::string deviceType;  // kept, never read
    // The leaderboard every final score is reported under: Const::kDefaultLeaderboardId until the
    // hub starts, then what the settings store names (Const::readLeaderboardId).
    std::string LEADER_BOARD_ID;

    // --- the player's options: the defaults until the hub starts and reads them from the platform's
    // store; they act on the systems the app hands over (PlayerOptions::configure)
    PlayerOptions options;

    // --- PanelFade's class-level field
    // The last fade code received, kept across scene loads: how the battle scene tells a fresh
    // start from a continue or a retry. -100 at program start.
    int returnType = -100;

    // The shared `instance` handle of the single-instance behaviour T (Singleton<T>, musicScript):
    // none until one claims it.
    template <class T>
    eng::ObjectId& instanceOf() {
        return instances_[std::type_index(typeid(T))];
    }

private:
    plat::Platform& platform_;
    eng::World* world_ = nullptr;
    std::unordered_map<std::type_index, eng::ObjectId> instances_;
    std::shared_ptr<GameSession* const> self_;
};

}  // namespace core
