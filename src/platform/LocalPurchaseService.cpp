/*
 * Sells products through a checkout card and keeps every confirmed purchase in an SQLite table
 * until the game has taken it. Initialize() must come first: it registers the products, opens the
 * file and, once ready, delivers what earlier runs still owe. A confirmed checkout is written as
 * pending before the listener hears of it, and is marked consumed when the listener returns
 * Complete or ConfirmPendingPurchase() is called. A process that dies in between therefore leaves
 * a row that the next successful start delivers again. Start results and refusals go through
 * later(), while the checkout buttons call the listener directly.
 */
#include "platform/LocalPurchaseService.h"

#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/ModalCard.h"

namespace plat {

namespace {

// One row per confirmed checkout. A row stays 'pending' until the game has taken the purchase.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS purchases ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " product_id TEXT NOT NULL,"
    " state TEXT NOT NULL CHECK (state IN ('pending', 'consumed')),"
    " confirmed_at TEXT NOT NULL DEFAULT (strftime('%Y%m%dT%H%M%f', 'now')),"
    " consumed_at TEXT"
    ") STRICT";

// How long a statement waits on a lock held by another connection before it fails: 2 seconds.
constexpr int kBusyTimeoutMs = 2000;
// Transaction ids of this store: the prefix, the row's id and the moment of the confirmation (so
// that a new file never hands out an id that an older one did).
constexpr const char* kTransactionPrefix = "local-";
// Longest product id taken back from the file.
constexpr std::size_t kMaxProductIdLength = 64;

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// The returned pointer finalizes the statement when it goes out of scope. It is null if the SQL
// does not compile against the file, so callers test it before binding or stepping.
Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) raw = nullptr;
    return Statement(raw, &sqlite3_finalize);
}

// The row id inside one of our transaction ids; 0 for anything else.
sqlite3_int64 rowOf(const std::string& transactionID) {
    // The inverse of transactionOf(): "local-42-" followed by a time gives 42. Reading stops at
    // the second dash, so an id with an empty time still yields its row.
    const std::string prefix = kTransactionPrefix;
    if (transactionID.rfind(prefix, 0) != 0) return 0;
    sqlite3_int64 row = 0;
    std::size_t i = prefix.size(), digits = 0;
    for (; i < transactionID.size() && transactionID[i] != '-'; ++i, ++digits) {
        const char c = transactionID[i];
        // Eighteen digits fit in a signed 64-bit integer whatever they are; refusing a nineteenth
        // keeps the multiplication below from overflowing.
        if (c < '0' || c > '9' || digits == 18) return 0;
        row = row * 10 + (c - '0');
    }
    return digits == 0 ? 0 : row;
}

// Copies the text, since SQLite's pointer is good only until the statement moves on or is
// finalized. The text is fetched before its byte count, because fetching may convert the value;
// NULL becomes an empty string.
std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

std::string transactionOf(sqlite3_int64 row, const std::string& confirmedAt) {
    return kTransactionPrefix + std::to_string(row) + "-" + confirmedAt;
}

}  // namespace

// The switch has no default, which lets compilers that check enum switches point out a missing
// enumerator; the last return covers values outside the enum.
const char* toString(InitializationFailureReason reason) {
    switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

const char* toString(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

LocalPurchaseService::LocalPurchaseService(std::string path, eng::Log& log, eng::ModalCard& cards, bool killAfterPending)
    : path_(std::move(path)), log_(log, "purchases"), cards_(cards), killAfterPending_(killAfterPending), db_(nullptr, &sqlite3_close_v2) {}

LocalPurchaseService::~LocalPurchaseService() = default;

// Returns true only if the table exists and has the columns used here. On failure db_ ends up
// null, which the other methods take to mean that there is no store.
bool LocalPurchaseService::openFile() {
    std::error_code ec;
    const std::filesystem::path file(path_);
    // A failure to create the folder is not handled here; it surfaces as a failed open just below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a connection even when opening fails, and it must be closed too,
    // so db_ takes it before the result is checked.
    db_.reset(raw);
    std::string error;
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    } else {
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        // A file of another shape answers the create (IF NOT EXISTS) but not the query of ours.
        if (sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK ||
            !prepare(raw, "SELECT id, product_id, state FROM purchases LIMIT 0"))
            error = sqlite3_errmsg(raw);
    }
    if (error.empty()) return true;
    // The message was copied into error beforehand, because closing the connection frees SQLite's
    // own text.
    db_.reset();
    log_.warning("purchases: cannot use " + path_ + " (" + error + "); the file is left as it is and nothing can be bought this session");
    return false;
}

// Only the first call counts: a later one changes neither the products nor the listener.
void LocalPurchaseService::Initialize(PurchaseConfiguration configuration, PurchaseListener listener) {
    if (started_) {
        log_.info("purchases: the store is already started");
        return;
    }
    started_ = true;
    listener_ = std::move(listener);
    for (PurchaseConfiguration::Entry& e : configuration.products) {
        // This store sells under the store-specific ids the game registered (the last store named wins).
        std::string storeId = e.id;
        for (const char* store : {kAppleAppStore, kGooglePlay})
            if (auto it = e.storeIds.find(store); it != e.storeIds.end()) storeId = it->second;
        // products_ and titles_ grow together, so one index names the same product in both;
        // InitiatePurchase() depends on that.
        products_.push_back({{e.id, storeId, e.type}, true, {}});
        titles_.push_back(e.title.empty() ? storeId : e.title);
    }
    const bool usable = openFile();
    later([this, usable] {
        if (!usable) {
            if (listener_.OnInitializeFailed) listener_.OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
            return;
        }
        if (products_.empty()) {
            if (listener_.OnInitializeFailed) listener_.OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
            return;
        }
        // Must be set before the listener is told and before deliverOwed(), since WithID() finds
        // nothing until then. The listener learns of the start before it receives any owed
        // purchase.
        ready_ = true;
        if (listener_.OnInitialized) listener_.OnInitialized(*this, *this);
        deliverOwed();
    });
}

// Returns a pointer into products_, or null for an unknown id or before the store is ready. It
// looks for the game's own id, not the store-specific one.
const Product* LocalPurchaseService::WithID(const std::string& productId) const {
    if (!ready_) return nullptr;
    for (const Product& p : products_)
        if (p.definition.id == productId) return &p;
    return nullptr;
}

void LocalPurchaseService::InitiatePurchase(const std::string& productId) {
    const Product* known = WithID(productId);
    // An unknown id gets a made-up product marked unavailable, so that the failure callback still
    // has something carrying the requested id.
    Product product = known ? *known : Product{{productId, productId, ProductType::Consumable}, false, {}};
    // The product is captured by value because the answer may run after this method has returned.
    const auto refuse = [this, product](PurchaseFailureReason reason) {
        later([this, product, reason] {
            if (listener_.OnPurchaseFailed) listener_.OnPurchaseFailed(product, reason);
        });
    };
    // Tested before the product: until the store is ready WithID() returns null for every id, and
    // a known product would otherwise be reported as unavailable.
    if (!ready_ || !db_) return refuse(PurchaseFailureReason::PurchasingUnavailable);
    if (!known || !known->availableToPurchase) return refuse(PurchaseFailureReason::ProductUnavailable);
    if (checkoutOpen_) return refuse(PurchaseFailureReason::ExistingPurchasePending);
    // The pointer's distance from the start of products_ is the product's index, and hence that of
    // its title.
    showCheckout(product, titles_[static_cast<std::size_t>(known - products_.data())]);
}

void LocalPurchaseService::showCheckout(const Product& product, const std::string& title) {
    checkoutOpen_ = true;
    eng::Card card;
    card.title = "Local checkout";
    card.lines = {"Pack: " + title, "This is a local checkout on this computer.", "It takes no money: nothing is charged."};
    const auto confirm = [this, product] {
        // Cleared before the listener is called, so the game may start another purchase from
        // inside its callback.
        checkoutOpen_ = false;
        // The row must exist before delivery. If it cannot be written, the purchase fails and the
        // game is given nothing.
        const std::string transaction = recordPending(product.definition.id);
        if (transaction.empty()) {
            if (listener_.OnPurchaseFailed) listener_.OnPurchaseFailed(product, PurchaseFailureReason::Unknown);
            return;
        }
        log_.info("purchases: checkout of '" + product.definition.id + "' confirmed, recorded as pending (" + transaction + ")");
        if (killAfterPending_) {
            log_.info("purchases: test hook: the process stops here, before the purchase is delivered");
            // SIGKILL cannot be caught, so neither the delivery below nor any cleanup runs; the
            // pending row remains for the next start.
            std::raise(SIGKILL);
        }
        Product bought = product;
        bought.transactionID = transaction;
        deliver(std::move(bought));
    };
    const auto cancel = [this, product] {
        checkoutOpen_ = false;
        log_.info("purchases: checkout of '" + product.definition.id + "' cancelled");
        if (listener_.OnPurchaseFailed) listener_.OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
    };
    card.buttons = {{"Confirm", confirm, {"return", "keypad enter", "y"}}, {"Cancel", cancel, {"escape", "n"}}};
    cards_.show(std::move(card));
}

// Returns the transaction id of the new row, or an empty string if nothing was recorded; the
// caller relies on that to tell the two apart.
std::string LocalPurchaseService::recordPending(const std::string& productId) {
    if (!db_) return {};
    Statement insert = prepare(db_.get(), "INSERT INTO purchases (product_id, state) VALUES (?1, 'pending')");
    if (!insert ||
        sqlite3_bind_text(insert.get(), 1, productId.data(), static_cast<int>(productId.size()), SQLITE_TRANSIENT) != SQLITE_OK ||
        sqlite3_step(insert.get()) != SQLITE_DONE) {
        log_.error("purchases: cannot record the purchase of '" + productId + "' in " + path_ + " (" +
                   sqlite3_errmsg(db_.get()) + "); nothing is bought");
        return {};
    }
    // Read straight after the insert, because another insert on this connection would replace it.
    const sqlite3_int64 row = sqlite3_last_insert_rowid(db_.get());
    Statement stamp = prepare(db_.get(), "SELECT confirmed_at FROM purchases WHERE id = ?1");
    // The purchase is already recorded at this point, so an unreadable time only shortens the id,
    // for example to "local-7-". Returning an empty string would report a failure for a row that
    // is pending.
    if (!stamp || sqlite3_bind_int64(stamp.get(), 1, row) != SQLITE_OK || sqlite3_step(stamp.get()) != SQLITE_ROW)
        return transactionOf(row, "");
    return transactionOf(row, columnText(stamp.get(), 0));
}

// Returns true only for the call that moves the row from pending to consumed. A repeated
// confirmation matches no row and gives false, so consumption is logged once.
bool LocalPurchaseService::markConsumed(const std::string& transactionID) {
    const sqlite3_int64 row = rowOf(transactionID);
    if (!db_ || row == 0) return false;
    Statement update = prepare(db_.get(),
                               "UPDATE purchases SET state = 'consumed', consumed_at = datetime('now')"
                               " WHERE id = ?1 AND state = 'pending'");
    if (!update || sqlite3_bind_int64(update.get(), 1, row) != SQLITE_OK || sqlite3_step(update.get()) != SQLITE_DONE) {
        log_.error("purchases: cannot mark " + transactionID + " as consumed (" + sqlite3_errmsg(db_.get()) +
                   "); it is delivered again at the next start");
        return false;
    }
    return sqlite3_changes(db_.get()) == 1;
}

// Without a ProcessPurchase handler the result counts as Pending, so the purchase stays owed
// rather than being lost.
void LocalPurchaseService::deliver(Product purchase) {
    const PurchaseProcessingResult result =
        listener_.ProcessPurchase ? listener_.ProcessPurchase(purchase) : PurchaseProcessingResult::Pending;
    if (result == PurchaseProcessingResult::Complete && markConsumed(purchase.transactionID))
        log_.info("purchases: " + purchase.transactionID + " ('" + purchase.definition.id + "') consumed");
}

// The second way to finish a purchase, for a game that answered Pending and has since taken it.
// Only the transaction id decides which row is marked.
void LocalPurchaseService::ConfirmPendingPurchase(const Product& product) {
    if (markConsumed(product.transactionID))
        log_.info("purchases: " + product.transactionID + " ('" + product.definition.id + "') consumed");
}

std::vector<LocalPurchaseService::Owed> LocalPurchaseService::pending() const {
    std::vector<Owed> owed;
    if (!db_) return owed;
    Statement rows =
        prepare(db_.get(), "SELECT id, product_id, confirmed_at FROM purchases WHERE state = 'pending' ORDER BY id");
    // A statement that failed to compile ends the loop at once, and the list stays empty.
    while (rows && sqlite3_step(rows.get()) == SQLITE_ROW) {
        std::string id = columnText(rows.get(), 1);
        // An unusable row is skipped without being changed, so it does not hold up the rows after
        // it and is reported again whenever the list is read.
        if (id.empty() || id.size() > kMaxProductIdLength) {
            log_.warning("purchases: row " + std::to_string(sqlite3_column_int64(rows.get(), 0)) +
                         " names no usable product; left pending");
            continue;
        }
        owed.push_back({std::move(id), transactionOf(sqlite3_column_int64(rows.get(), 0), columnText(rows.get(), 2))});
    }
    return owed;
}

void LocalPurchaseService::deliverOwed() {
    // Taken once, at the start: a purchase the game leaves pending now waits for the next start.
    for (Owed& o : pending()) {
        // A product the game no longer registers is still delivered, as an unavailable one under
        // its recorded id, since it was already confirmed.
        const Product* known = WithID(o.productId);
        Product p = known ? *known : Product{{o.productId, o.productId, ProductType::Consumable}, false, {}};
        p.transactionID = std::move(o.transactionID);
        log_.info("purchases: delivering " + p.transactionID + " ('" + p.definition.id + "'), owed from an earlier run");
        // The list was read in full and its query finalized before the first delivery, so marking
        // rows consumed here does not disturb a running SELECT.
        deliver(std::move(p));
    }
}

void LocalPurchaseService::RestoreTransactions(std::function<void(bool)> done) {
    // Everything still owed is delivered at each start; there is nothing else to restore.
    later([done = std::move(done)] {
        if (done) done(true);
    });
}

void LocalPurchaseService::lateUpdate(eng::World&, double) {
    std::vector<std::function<void()>> due;
    // Swapping first leaves outbox_ empty while the answers run. Anything an answer adds to it
    // waits for the next call, and the vector being looped over cannot be reallocated.
    due.swap(outbox_);
    for (auto& answer : due) answer();
}

}  // namespace plat
