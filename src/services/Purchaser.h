#pragma once
// The game's glue to the in-app purchase service, on the scene object "Purchaser". The first one
// that starts registers the four packs of support boxes and starts the service; the service's
// answers go to the class-level handlers below, so buying and crediting go on after the object
// that started the service has left with its scene. The class-level fields (m_StoreController,
// m_StoreExtensionProvider) live in the game session of the world the handlers are given.
//
// A purchase is credited by the hub's purchansedCallback, then the settings store is flushed and
// only then is the purchase answered complete: the service marks it consumed after the boxes are on
// disk. The transaction last credited is stored with them ("purchaseLastTransaction"), so a
// purchase delivered again after a crash in between is completed without a second credit.
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "platform/PurchaseService.h"

namespace eng {
class Log;
class World;
}
namespace plat {
class SettingsStore;
}

namespace core {
class GameSession;
}

namespace services {

class Purchaser : public eng::Behaviour {
public:
    static constexpr const char* className = "Purchaser";

    // Settings key of the transaction credited last.
    static constexpr const char* kLastTransactionKey = "purchaseLastTransaction";

    static void describe(eng::ClassBuilder<Purchaser>&) {}

    // Starts the service unless it is ready already.
    void start() override;

    // Every class-level operation works on the game in `world` (its session's controller and
    // extensions, null until the service reports that it is ready). The service's answers reach the
    // game while its session lasts and are dropped after.
    static void InitializePurchasing(eng::World& world);
    static bool IsInitialized(const eng::World& world);
    static void BuyConsumable(eng::World& world, const std::string& productId);
    // Earlier purchases, on the Apple platforms; elsewhere a log line says it is not supported.
    static void RestorePurchases(eng::World& world);

    // The service's answers.
    static void OnInitialized(eng::World& world, plat::PurchaseService& controller, plat::PurchaseService& extensions);
    static void OnInitializeFailed(eng::World& world, plat::InitializationFailureReason reason);
    static plat::PurchaseProcessingResult ProcessPurchase(eng::World& world, const plat::Product& product);
    static void OnPurchaseFailed(eng::World& world, const plat::Product& product, plat::PurchaseFailureReason reason);

    // Makes this glue the one `session`'s hub buys and restores through (GameSession::buyConsumable,
    // restorePurchases); the app does it once per session, before any scene loads.
    static void connect(core::GameSession& session);
};

}  // namespace services
