#pragma once
// What the support-box shop sells and the settings it reads: the four packs with the ids both
// stores sell them under and the boxes each adds, and the store's public key. The hub credits a
// purchase from this table; the purchase glue registers the same packs with the store.
#include <array>
#include <cstddef>
#include <string>

namespace eng {
class Log;
}
namespace plat {
class SettingsStore;
}

namespace core {

class ShopCatalogue {
public:
    // One pack: the game's product id, the id both stores sell it under, the boxes it adds.
    struct Pack {
        const char* id;
        const char* storeId;
        int boxes;
    };
    static constexpr std::array<Pack, 4> kPacks{{
        {"pack0", "20t_ironvigil", 20},
        {"pack1", "45t_ironvigil", 45},
        {"pack2", "70t_ironvigil", 70},
        {"pack3", "100t_ironvigil", 100},
    }};
    // The product ids the purchase handler accepts; only the first four are sold.
    static constexpr std::array<const char*, 7> items{"pack0", "pack1", "pack2", "pack3", "pack4", "pack5", "pack6"};

    // Settings key of the public key that the Google Play store signs the game's purchases with
    // (base64 text; none by default: the desktop's local store signs nothing).
    static constexpr const char* kPublicKeySetting = "storePublicKey";
    static constexpr std::size_t kMaxPublicKeyLength = 4096;

    // Support boxes a product id adds: the pack's count, 0 for any other id.
    static int boxesOf(const std::string& productId);
    // The public key from the settings: base64 text up to kMaxPublicKeyLength, else "" (one log line
    // for a value that is there but unusable).
    static std::string storePublicKey(const plat::SettingsStore& store, eng::Log& log);
};

}  // namespace core
