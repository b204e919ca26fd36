#pragma once
// The desktop's purchase service: a local checkout that takes no money. Buying shows a card that
// names the pack and says so plainly, with Confirm and Cancel; Cancel is a purchase the player
// cancelled. A confirmed purchase is written to its own SQLite file as pending before the game
// hears of it, and marked consumed only once the game's ProcessPurchase answers Complete (or a
// later ConfirmPendingPurchase). The purchases still pending when the service starts are delivered
// again then, once each, so a crash between confirmation and delivery loses nothing.
//
// The service answers from the frame (lateUpdate): the start-up answer and refusals arrive in the
// frame after the request, a checkout's outcome in the frame its button is pressed.
//
// A file that cannot be opened or is not ours is left untouched (it may hold purchases still
// owed); the service then reports that purchasing is unavailable and nothing can be bought.
//
// Test hook: with killAfterPending set, the process ends itself with SIGKILL right after a
// confirmed purchase has been recorded as pending and before it is delivered (the app sets it from
// the environment variable GATEBREAKER_TEST_KILL_AFTER_PENDING_PURCHASE=1).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/LogChannel.h"
#include "engine/World.h"
#include "platform/PurchaseService.h"

struct sqlite3;

namespace eng {
class ModalCard;
}

namespace plat {

class LocalPurchaseService : public PurchaseService, public eng::WorldSystem {
public:
    // File name of the purchase record inside the data folder.
    static constexpr const char* kFileName = "purchases.db";

    LocalPurchaseService(std::string path, eng::Log& log, eng::ModalCard& cards, bool killAfterPending = false);
    ~LocalPurchaseService() override;
    LocalPurchaseService(const LocalPurchaseService&) = delete;
    LocalPurchaseService& operator=(const LocalPurchaseService&) = delete;

    void Initialize(PurchaseConfiguration configuration, PurchaseListener listener) override;
    const Product* WithID(const std::string& productId) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const Product& product) override;
    void RestoreTransactions(std::function<void(bool)> done) override;

    eng::FramePhaseSet phases() const override { return {eng::FramePhase::services}; }
    void lateUpdate(eng::World& world, double frameSeconds) override;

    // The purchases recorded and not yet consumed, oldest first (product id and transaction id).
    struct Owed {
        std::string productId;
        std::string transactionID;
    };
    std::vector<Owed> pending() const;

private:
    bool openFile();
    // Records a confirmed purchase as pending; its transaction id, or "" when it could not be written.
    std::string recordPending(const std::string& productId);
    bool markConsumed(const std::string& transactionID);
    void deliver(Product purchase);
    void deliverOwed();
    void showCheckout(const Product& product, const std::string& title);
    void later(std::function<void()> answer) { outbox_.push_back(std::move(answer)); }

    std::string path_;
    eng::LogChannel log_;
    eng::ModalCard& cards_;
    bool killAfterPending_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_;
    bool started_ = false;      // Initialize was called
    bool ready_ = false;        // OnInitialized was delivered
    bool checkoutOpen_ = false;
    PurchaseListener listener_;
    std::vector<Product> products_;
    std::vector<std::string> titles_;  // by product, as products_
    std::vector<std::function<void()>> outbox_;
};

}  // namespace plat
