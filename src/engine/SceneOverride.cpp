/*
 * Splits one override text into path, component, field and JSON value, and throws with the whole
 * text when a part is missing or wrong. The first '=' parts target from value, and the value is
 * parsed first, so a text with both wrong reports the value. A ':' in the target selects the
 * component form.
 */
#include "engine/SceneOverride.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/JsonFile.h"

namespace eng {

using Json = nlohmann::json;

SceneOverride SceneOverride::parse(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) throw std::invalid_argument("override '" + text + "' has no '='");
    const std::string lhs = text.substr(0, eq);
    const std::string rhs = text.substr(eq + 1);
    SceneOverride o;
    try {
        o.value = std::make_shared<const Json>(JsonFile::parse(rhs));
    } catch (const JsonFileError&) {
        throw std::invalid_argument("override '" + text + "': value is not JSON: " + rhs);
    }
    const auto colon = lhs.find(':');
    if (colon != std::string::npos) {
        o.path = lhs.substr(0, colon);
        const std::string rest = lhs.substr(colon + 1);
        const auto dot = rest.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size())
            throw std::invalid_argument("override '" + text + "': expected PATH:Type.field=VALUE");
        o.component = rest.substr(0, dot);
        o.field = rest.substr(dot + 1);
    } else {
        // The last dot counts here, so a path may hold dots itself: "a.b.active=true" gives the
        // path "a.b".
        const auto dot = lhs.rfind('.');
        if (dot == std::string::npos || dot == 0 || lhs.substr(dot + 1) != "active")
            throw std::invalid_argument("override '" + text + "': expected PATH.active=BOOL or PATH:Type.field=VALUE");
        o.path = lhs.substr(0, dot);
        o.field = "active";
        if (!o.value->is_boolean()) throw std::invalid_argument("override '" + text + "': active takes true or false");
    }
    if (o.path.empty()) throw std::invalid_argument("override '" + text + "' has no object path");
    return o;
}

}  // namespace eng
