#pragma once
// The in-app purchase service as the game reaches it: a product catalogue registered once, a
// controller that looks products up and starts purchases, the store's extensions (the restore of
// earlier purchases), and a listener that hears every outcome. Every answer arrives on the main
// thread, inside a frame, and never inside the call that asked for it.
//
// A purchase stays owed to the game until the listener's ProcessPurchase answers Complete (or a
// later ConfirmPendingPurchase): the service delivers it again at the next start until then.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plat {

enum class ProductType { Consumable, NonConsumable };

struct ProductDefinition {
    std::string id;               // the game's product id ("pack2")
    std::string storeSpecificId;  // the id the store sells it under
    ProductType type = ProductType::Consumable;
};

struct Product {
    ProductDefinition definition;
    bool availableToPurchase = false;
    // The store's id of this one purchase; empty on a product that is only being looked at.
    std::string transactionID;
};

// Store names of the two back ends a product may be registered for.
inline constexpr const char* kGooglePlay = "GooglePlay";
inline constexpr const char* kAppleAppStore = "AppleAppStore";

// What the game registers before the service starts.
struct PurchaseConfiguration {
    struct Entry {
        std::string id;
        ProductType type = ProductType::Consumable;
        std::map<std::string, std::string> storeIds;  // store name -> store-specific id
        std::string title;  // what the player is told the product is ("70 support boxes")
    };
    // The key with which the Google Play store signs the game's purchases (base64 DER).
    std::string storePublicKey;
    std::vector<Entry> products;

    void AddProduct(std::string id, ProductType type, std::map<std::string, std::string> storeIds,
                    std::string title = {}) {
        products.push_back({std::move(id), type, std::move(storeIds), std::move(title)});
    }
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
enum class PurchaseProcessingResult { Complete, Pending };

const char* toString(InitializationFailureReason reason);
const char* toString(PurchaseFailureReason reason);

class PurchaseService;

// The game's side of the service. An empty handler means the game does not listen for it; an empty
// ProcessPurchase leaves every purchase pending.
struct PurchaseListener {
    // controller: looks products up and starts purchases; extensions: store-specific operations.
    std::function<void(PurchaseService& controller, PurchaseService& extensions)> OnInitialized;
    std::function<void(InitializationFailureReason)> OnInitializeFailed;
    std::function<PurchaseProcessingResult(const Product&)> ProcessPurchase;
    std::function<void(const Product&, PurchaseFailureReason)> OnPurchaseFailed;
};

class PurchaseService {
public:
    virtual ~PurchaseService() = default;

    // Starts the service with the catalogue; the listener hears OnInitialized or OnInitializeFailed
    // later, and from then on the outcome of every purchase. A second call while started is ignored.
    virtual void Initialize(PurchaseConfiguration configuration, PurchaseListener listener) = 0;
    // The product registered under that id; null for none (or before the service started).
    virtual const Product* WithID(const std::string& productId) const = 0;
    // Starts buying the product; the outcome comes later through the listener.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Ends a purchase that ProcessPurchase left pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
    // The restore of earlier purchases where the platform offers one; `done` hears whether the store took it.
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;

protected:
    PurchaseService() = default;
    PurchaseService(const PurchaseService&) = default;
    PurchaseService& operator=(const PurchaseService&) = default;
};

}  // namespace plat
