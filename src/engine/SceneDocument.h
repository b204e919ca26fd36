#pragma once
// A scene file as read from disk, the description of one object within it, the errors a scene file
// can give. The format is documented in docs/scenes.md.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/SceneOverride.h"

namespace eng {

class Component;

class SceneDocument {
public:
    std::string name;  // "Game"
    std::string file;  // the path it was read from
    Json json;
    Vec2 gravity{0, -9.81f};
    std::map<std::string, std::uint16_t, std::less<>> layers;  // collision category names -> bits
    // The components of this document as loaded (Component::copyLoaded), by their description:
    // the copies of an object take them instead of reading their descriptions again.
    mutable std::unordered_map<const Json*, std::shared_ptr<const Component>> loaded;
};

// One object of a scene file. Clones are built from it again, so it keeps its document alive.
struct ObjectDesc {
    std::shared_ptr<const SceneDocument> doc;
    const Json* node = nullptr;
};

// A scene file that cannot be loaded. The message names the file, the object and the field.
class SceneError : public std::runtime_error {
public:
    SceneError(std::string file, std::string object, std::string field, const std::string& why);
    std::string file, object, field, reason;
};

}  // namespace eng
