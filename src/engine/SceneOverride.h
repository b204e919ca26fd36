#pragma once
// A change to a scene's description before it is built:
//   PATH.active=BOOL, PATH:Type.enabled=BOOL, PATH:Type.field=JSON
// The format is documented in docs/scenes.md.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {

struct SceneOverride {
    std::string path;
    std::string component;  // empty for the object's own "active"
    std::string field;
    std::shared_ptr<const nlohmann::json> value;  // never null once parsed

    // Throws std::invalid_argument with the reason.
    static SceneOverride parse(const std::string& text);
};

}  // namespace eng
