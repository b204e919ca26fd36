#include "services/Purchaser.h"

#include <exception>

#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/LogChannel.h"
#include "platform/Platform.h"

namespace services {

plat::PurchaseService* Purchaser::m_StoreController = nullptr;
plat::PurchaseService* Purchaser::m_StoreExtensionProvider = nullptr;

namespace {

plat::Platform* platform() { return core::GameManager::configuredPlatform(); }

void logLine(const std::string& line) {
    if (plat::Platform* p = platform()) p->log.channel(Purchaser::className).info(line);
}

}  // namespace

void Purchaser::resetForTests() {
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
}

void Purchaser::start() {
    if (!m_StoreController) InitializePurchasing();
}

std::string Purchaser::storePublicKey(const plat::SettingsStore& store, eng::Log& logTo) {
    const eng::LogChannel log(logTo, "purchases");
    const std::string key = store.getString(kPublicKeySetting, "");
    if (key.empty()) return key;
    const bool base64 = key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") ==
                        std::string::npos;
    if (key.size() > kMaxPublicKeyLength || !base64) {
        log.warning(std::string("purchases: the setting \"") + kPublicKeySetting +
                    "\" is not base64 text of at most " + std::to_string(kMaxPublicKeyLength) +
                    " characters; no key is passed to the store");
        return {};
    }
    return key;
}

int Purchaser::boxesOf(const std::string& productId) {
    for (const Pack& p : kPacks)
        if (productId == p.id) return p.boxes;
    return 0;
}

bool Purchaser::IsInitialized() { return m_StoreController && m_StoreExtensionProvider; }

void Purchaser::InitializePurchasing() {
    if (IsInitialized()) return;
    plat::Platform* p = platform();
    if (!p || !p->purchases) {
        logLine("OnInitializeFailed InitializationFailureReason:" +
                std::string(plat::toString(plat::InitializationFailureReason::PurchasingUnavailable)));
        return;
    }
    plat::PurchaseConfiguration builder;
    builder.storePublicKey = storePublicKey(p->store, p->log);
    for (const Pack& pack : kPacks)
        builder.AddProduct(pack.id, plat::ProductType::Consumable,
                           {{plat::kGooglePlay, pack.storeId}, {plat::kAppleAppStore, pack.storeId}},
                           std::to_string(pack.boxes) + " support boxes");
    plat::PurchaseListener listener;
    listener.OnInitialized = &Purchaser::OnInitialized;
    listener.OnInitializeFailed = &Purchaser::OnInitializeFailed;
    listener.ProcessPurchase = &Purchaser::ProcessPurchase;
    listener.OnPurchaseFailed = &Purchaser::OnPurchaseFailed;
    p->purchases->Initialize(std::move(builder), std::move(listener));
}

void Purchaser::BuyConsumable(const std::string& productId) {
    if (!IsInitialized()) {
        logLine("BuyProductID FAIL. Not initialized.");
        return;
    }
    try {
        const plat::Product* product = m_StoreController->WithID(productId);
        if (!product || !product->availableToPurchase) {
            logLine("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
            return;
        }
        logLine("Purchasing product asychronously: '" + product->definition.id + "'");
        m_StoreController->InitiatePurchase(product->definition.id);
    } catch (const std::exception& e) {
        logLine(std::string("BuyProductID: FAIL. Exception during purchase. ") + e.what());
    }
}

void Purchaser::RestorePurchases() {
    if (!IsInitialized()) {
        logLine("RestorePurchases FAIL. Not initialized.");
        return;
    }
    const plat::Platform* p = platform();
    const std::string name = p && p->platformName ? p->platformName() : std::string("unknown");
    if (name == "iOS" || name == "Mac OS X") {
        logLine("RestorePurchases started ...");
        m_StoreExtensionProvider->RestoreTransactions([](bool result) {
            logLine(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                    ". If no further messages, no purchases available to restore.");
        });
    } else {
        logLine("RestorePurchases FAIL. Not supported on this platform. Current = " + name);
    }
}

void Purchaser::OnInitialized(plat::PurchaseService& controller, plat::PurchaseService& extensions) {
    logLine("OnInitialized: PASS");
    m_StoreController = &controller;
    m_StoreExtensionProvider = &extensions;
}

void Purchaser::OnInitializeFailed(plat::InitializationFailureReason reason) {
    logLine(std::string("OnInitializeFailed InitializationFailureReason:") + plat::toString(reason));
}

plat::PurchaseProcessingResult Purchaser::ProcessPurchase(const plat::Product& product) {
    const std::string& id = product.definition.id;
    for (const char* item : items) {
        if (id != item) continue;
        plat::Platform* p = platform();
        if (p && !product.transactionID.empty() &&
            p->store.getString(kLastTransactionKey, "") == product.transactionID) {
            logLine("ProcessPurchase: " + product.transactionID + " was credited already; completed again");
            break;
        }
        logLine("ProcessPurchase: PASS. Product: '" + id + "'");
        core::GameManager::getInstance().purchansedCallback(id);
        // The boxes reach the disk before the store is told the purchase is complete.
        if (p) {
            if (!product.transactionID.empty()) p->store.setString(kLastTransactionKey, product.transactionID);
            if (!p->store.flush()) {
                p->log.channel("purchases").error("purchases: the boxes of '" + id + "' could not be saved; the purchase stays owed");
                return plat::PurchaseProcessingResult::Pending;
            }
        }
        break;
    }
    return plat::PurchaseProcessingResult::Complete;
}

void Purchaser::OnPurchaseFailed(const plat::Product& product, plat::PurchaseFailureReason reason) {
    logLine("OnPurchaseFailed: FAIL. Product: '" + product.definition.storeSpecificId +
            "', PurchaseFailureReason: " + plat::toString(reason));
}

}  // namespace services
