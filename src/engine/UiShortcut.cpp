/*
 * Holds a list of key names and tells whether one of them went down. Loading lower-cases the names
 * and pressedIn hands them to Input unchanged, so code that fills keys directly must supply lower
 * case itself.
 */
#include "engine/UiShortcut.h"

#include <algorithm>
#include <cctype>

#include "engine/Input.h"
#include "engine/SceneBuilder.h"

namespace eng {

bool UiShortcut::pressedIn(const Input& input) const {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return input.keyWentDown(k); });
}

void UiShortcut::load(const Json& d, LoadContext&) {
    LoadContext::checkKeys(d, {"keys"});
    if (!d.contains("keys")) throw FieldError("keys", "expected an array of key names");
    const Json& list = d["keys"];
    if (!list.is_array() || list.empty()) throw FieldError("keys", "expected an array of key names");
    keys.clear();
    for (const Json& k : list) {
        if (!k.is_string() || k.get<std::string>().empty()) throw FieldError("keys", "expected an array of key names");
        std::string name = k.get<std::string>();
        // Taking unsigned char matters: std::tolower is undefined for negative values, which a
        // plain char can hold.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        keys.push_back(std::move(name));
    }
}

Json UiShortcut::inspect() const { return {{"keys", keys}}; }

}  // namespace eng
