/*
 * Links the game session to the platform's purchase service. InitializePurchasing() registers the
 * shop's packs together with a listener, and a successful answer puts the service pointers into
 * the session, where IsInitialized() looks for them before anything is bought or restored. Answers
 * come back through the listener, which holds the session weakly and finds its world anew each
 * time. A delivered purchase is credited and saved first and reported complete afterwards.
 */
#include "services/Purchaser.h"

#include <exception>

#include "core/GameManager.h"
#include "core/GameSession.h"
#include "core/ShopCatalogue.h"
#include "engine/Log.h"
#include "engine/LogChannel.h"
#include "platform/Platform.h"

namespace services {

namespace {

plat::Platform* platform(const eng::World& world) { return core::GameManager::configuredPlatform(world); }

// Without a configured platform there is no log, and the line is dropped.
void logLine(const eng::World& world, const std::string& line) {
    if (plat::Platform* p = platform(world)) p->log.channel(Purchaser::className).info(line);
}

// The service answers later, through the listener: the world of a session that still exists.
template <class F>
auto inSession(const std::weak_ptr<core::GameSession* const>& session, F&& f) {
    // The lock keeps the session's reference alive while f runs. f is called even when the session
    // is gone, with a null world, because ProcessPurchase has to return an answer in that case
    // too.
    const std::shared_ptr<core::GameSession* const> s = session.lock();
    return f(s ? &(*s)->world() : nullptr);
}

}  // namespace

void Purchaser::start() {
    // A session that already holds a controller is not set up again.
    if (!core::GameSession::of(world()).m_StoreController) InitializePurchasing(world());
}

bool Purchaser::IsInitialized(const eng::World& world) {
    const core::GameSession* s = core::GameSession::find(world);
    // Both pointers are required, since buying uses the one and restoring the other.
    return s && s->m_StoreController && s->m_StoreExtensionProvider;
}

void Purchaser::InitializePurchasing(eng::World& world) {
    if (IsInitialized(world)) return;
    plat::Platform* p = platform(world);
    // With no purchase service the failure is only logged; the pointers stay null, so later buy
    // and restore calls stop at their IsInitialized() check.
    if (!p || !p->purchases) {
        logLine(world, "OnInitializeFailed InitializationFailureReason:" +
                std::string(plat::toString(plat::InitializationFailureReason::PurchasingUnavailable)));
        return;
    }
    plat::PurchaseConfiguration builder;
    builder.storePublicKey = core::ShopCatalogue::storePublicKey(p->store, p->log);
    // Each pack is registered under the id the game uses, with the same store id for both shops.
    for (const core::ShopCatalogue::Pack& pack : core::ShopCatalogue::kPacks)
        builder.AddProduct(pack.id, plat::ProductType::Consumable,
                           {{plat::kGooglePlay, pack.storeId}, {plat::kAppleAppStore, pack.storeId}},
                           std::to_string(pack.boxes) + " support boxes");
    // The callbacks hold this weak reference and not `world`, which could be gone by the time the
    // service answers.
    const std::weak_ptr<core::GameSession* const> session = core::GameSession::of(world).weakRef();
    plat::PurchaseListener listener;
    listener.OnInitialized = [session](plat::PurchaseService& controller, plat::PurchaseService& extensions) {
        inSession(session, [&](eng::World* w) {
            if (w) OnInitialized(*w, controller, extensions);
        });
    };
    listener.OnInitializeFailed = [session](plat::InitializationFailureReason reason) {
        inSession(session, [&](eng::World* w) {
            if (w) OnInitializeFailed(*w, reason);
        });
    };
    // With the game gone nothing can be credited: the purchase stays owed to the next start.
    listener.ProcessPurchase = [session](const plat::Product& product) {
        return inSession(session, [&](eng::World* w) {
            return w ? ProcessPurchase(*w, product) : plat::PurchaseProcessingResult::Pending;
        });
    };
    listener.OnPurchaseFailed = [session](const plat::Product& product, plat::PurchaseFailureReason reason) {
        inSession(session, [&](eng::World* w) {
            if (w) OnPurchaseFailed(*w, product, reason);
        });
    };
    p->purchases->Initialize(std::move(builder), std::move(listener));
}

void Purchaser::BuyConsumable(eng::World& world, const std::string& productId) {
    if (!IsInitialized(world)) {
        logLine(world, "BuyProductID FAIL. Not initialized.");
        return;
    }
    // A standard exception thrown while the purchase is being started ends here as a log line and
    // does not reach the caller.
    try {
        plat::PurchaseService& controller = *core::GameSession::of(world).m_StoreController;
        const plat::Product* product = controller.WithID(productId);
        if (!product || !product->availableToPurchase) {
            logLine(world, "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
            return;
        }
        // Logged before the call, so the line precedes whatever the service reports about this
        // purchase.
        logLine(world, "Purchasing product asychronously: '" + product->definition.id + "'");
        controller.InitiatePurchase(product->definition.id);
    } catch (const std::exception& e) {
        logLine(world, std::string("BuyProductID: FAIL. Exception during purchase. ") + e.what());
    }
}

void Purchaser::RestorePurchases(eng::World& world) {
    if (!IsInitialized(world)) {
        logLine(world, "RestorePurchases FAIL. Not initialized.");
        return;
    }
    const plat::Platform* p = platform(world);
    // The name falls back to "unknown" both without a platform and when platformName holds no
    // function, since calling an empty one would throw.
    const std::string name = p && p->platformName ? p->platformName() : std::string("unknown");
    if (name == "iOS" || name == "Mac OS X") {
        logLine(world, "RestorePurchases started ...");
        core::GameSession::of(world).m_StoreExtensionProvider->RestoreTransactions(
            [session = core::GameSession::of(world).weakRef()](bool result) {
            inSession(session, [&](eng::World* w) {
                if (w) logLine(*w, std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                    ". If no further messages, no purchases available to restore.");
            });
        });
    } else {
        logLine(world, "RestorePurchases FAIL. Not supported on this platform. Current = " + name);
    }
}

void Purchaser::OnInitialized(eng::World& world, plat::PurchaseService& controller, plat::PurchaseService& extensions) {
    logLine(world, "OnInitialized: PASS");
    core::GameSession& session = core::GameSession::of(world);
    // Only addresses are stored, so both services have to outlive the session's use of them. From
    // here on IsInitialized() is true.
    session.m_StoreController = &controller;
    session.m_StoreExtensionProvider = &extensions;
}

void Purchaser::OnInitializeFailed(eng::World& world, plat::InitializationFailureReason reason) {
    logLine(world, std::string("OnInitializeFailed InitializationFailureReason:") + plat::toString(reason));
}

plat::PurchaseProcessingResult Purchaser::ProcessPurchase(eng::World& world, const plat::Product& product) {
    const std::string& id = product.definition.id;
    for (const char* item : core::ShopCatalogue::items) {
        if (id != item) continue;
        plat::Platform* p = platform(world);
        // A purchase answered with Pending can be delivered again, and a match with the stored
        // transaction id keeps it from being credited twice. A purchase without a transaction id
        // skips this test and is credited.
        if (p && !product.transactionID.empty() &&
            p->store.getString(kLastTransactionKey, "") == product.transactionID) {
            logLine(world, "ProcessPurchase: " + product.transactionID + " was credited already; completed again");
            break;
        }
        logLine(world, "ProcessPurchase: PASS. Product: '" + id + "'");
        core::GameManager::getInstance(world).purchansedCallback(id);
        // The boxes reach the disk before the store is told the purchase is complete.
        if (p) {
            // Stored ahead of flush() so that the same call makes the id permanent; a repeat
            // delivery after a restart can then be recognised by the check above.
            if (!product.transactionID.empty()) p->store.setString(kLastTransactionKey, product.transactionID);
            // A failed save must not end in Complete, because the store would then regard the
            // purchase as settled while the boxes exist in memory only.
            if (!p->store.flush()) {
                p->log.channel("purchases").error("purchases: the boxes of '" + id + "' could not be saved; the purchase stays owed");
                return plat::PurchaseProcessingResult::Pending;
            }
        }
        break;
    }
    return plat::PurchaseProcessingResult::Complete;
}

void Purchaser::OnPurchaseFailed(eng::World& world, const plat::Product& product, plat::PurchaseFailureReason reason) {
    // Logs the store's own id for the product, unlike the other messages here, which use the
    // game's id.
    logLine(world, "OnPurchaseFailed: FAIL. Product: '" + product.definition.storeSpecificId +
            "', PurchaseFailureReason: " + plat::toString(reason));
}

// Has to run before the game buys or restores through these two session members.
void Purchaser::connect(core::GameSession& session) {
    session.buyConsumable = &Purchaser::BuyConsumable;
    session.restorePurchases = &Purchaser::RestorePurchases;
}

}  // namespace services
