/*
 * Answers two questions for the shop: how many boxes a product id adds, and which public key the
 * settings hold.
 */
#include "core/ShopCatalogue.h"

#include "engine/LogChannel.h"
#include "platform/SettingsStore.h"

namespace core {

std::string ShopCatalogue::storePublicKey(const plat::SettingsStore& store, eng::Log& logTo) {
    const eng::LogChannel log(logTo, "purchases");
    const std::string key = store.getString(kPublicKeySetting, "");
    // An absent key is an ordinary case, so it returns before the check and logs nothing.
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

// The ids "pack4" to "pack6" are in `items` but not in kPacks, so they give 0.
int ShopCatalogue::boxesOf(const std::string& productId) {
    for (const Pack& p : kPacks)
        if (productId == p.id) return p.boxes;
    return 0;
}

}  // namespace core
