#include "engine/SceneDocument.h"

namespace eng {

namespace {
std::string describe(const std::string& file, const std::string& object, const std::string& field,
                     const std::string& why) {
    std::string m = "scene file '" + file + "'";
    if (!object.empty()) m += ": object '" + object + "'";
    if (!field.empty()) m += ": field '" + field + "'";
    return m + ": " + why;
}
}  // namespace

SceneError::SceneError(std::string f, std::string o, std::string fl, const std::string& why)
    : std::runtime_error(describe(f, o, fl, why)),
      file(std::move(f)),
      object(std::move(o)),
      field(std::move(fl)),
      reason(why) {}

SceneOverride SceneOverride::parse(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) throw std::invalid_argument("override '" + text + "' has no '='");
    const std::string lhs = text.substr(0, eq);
    const std::string rhs = text.substr(eq + 1);
    SceneOverride o;
    try {
        o.value = Json::parse(rhs);
    } catch (const Json::exception&) {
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
        const auto dot = lhs.rfind('.');
        if (dot == std::string::npos || dot == 0 || lhs.substr(dot + 1) != "active")
            throw std::invalid_argument("override '" + text + "': expected PATH.active=BOOL or PATH:Type.field=VALUE");
        o.path = lhs.substr(0, dot);
        o.field = "active";
        if (!o.value.is_boolean()) throw std::invalid_argument("override '" + text + "': active takes true or false");
    }
    if (o.path.empty()) throw std::invalid_argument("override '" + text + "' has no object path");
    return o;
}

}  // namespace eng
