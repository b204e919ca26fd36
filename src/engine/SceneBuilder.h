#pragma once
// Builds scene objects from scene descriptions: whole scenes (detached until the world adopts them)
// and clones of templates. References between objects are by path and resolved once the whole tree
// exists. A failed build destroys whatever it made and throws SceneError.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneDocument.h"

namespace eng {

class World;

// What a component's load() may use.
class LoadContext {
public:
    // A reference to another object, given in the scene file as a path (or null). `set` receives the
    // object once the whole tree is built.
    void reference(const std::string& field, const Json& path, std::function<void(ObjectId)> set);
    // A collision category: a number, a layer name from the scene's "layers", or an array of them.
    std::uint16_t layerBits(const std::string& field, const Json& value) const;
    // Throws FieldError for any key of `desc` not in `known` (keys starting with "_" are comments).
    static void checkKeys(const Json& desc, std::initializer_list<const char*> known);
    const SceneDocument& document() const { return *doc_; }
    World& world() const { return *world_; }

private:
    friend class SceneBuilder;
    struct PendingRef {
        ObjectId owner;
        std::string objectPath;
        std::string field;
        Json path;
        std::function<void(ObjectId)> set;
    };
    World* world_ = nullptr;
    const SceneDocument* doc_ = nullptr;
    bool cloning_ = false;  // building a copy of an object already in the scene
    std::string objectPath_;
    ObjectId owner_;
    std::vector<PendingRef> refs_;
};

class SceneBuilder {
public:
    // Limits on one scene file with its includes (docs/input.md); beyond one the load is refused
    // with a SceneError naming the file and the object.
    // Include entries only in objects at most this many levels below the top.
    static constexpr int kMaxIncludeDepth = 16;
    // Included files read for one scene, the same file counted each time it is included.
    static constexpr int kMaxIncludes = 1000;
    // Object descriptions in one scene after its includes (the battle has about 700).
    static constexpr int kMaxObjects = 20000;
    // Levels of "children" below the top (the game's scenes use 6).
    static constexpr int kMaxObjectDepth = 64;
    // An object's scale factor, alone and multiplied with its parents' (the game's lie within 2).
    static constexpr float kMaxScale = 1000.0f;

    explicit SceneBuilder(World& world) : world_(world) {}

    // Reads and parses a scene file. Throws SceneError.
    static std::shared_ptr<SceneDocument> read(const std::string& file, const std::string& name);
    // Applies overrides to the description. Throws SceneError naming the override.
    static void applyOverrides(SceneDocument& doc, const std::vector<SceneOverride>& overrides);

    // The scene's root objects, built and resolved but detached and not yet active.
    std::vector<ObjectId> buildScene(const std::shared_ptr<const SceneDocument>& doc);
    // A detached copy of the template's described tree; references into the template's own tree
    // point at the copy's objects. None when the template has no description.
    ObjectId buildClone(const GameObject& templ);

private:
    // Where the parent of an object being built lies, as far as the scene file places it: the
    // product of the scale factors above and the farthest the origin can be from the world's.
    struct Placement {
        double scale = 1;
        double reach = 0;
    };
    ObjectId buildObject(const ObjectDesc& desc, const std::string& filePath, LoadContext& ctx,
                         std::vector<ObjectId>& made, Placement parent);
    void resolve(LoadContext& ctx, const std::function<ObjectId(const GameObject& owner, const std::string&)>& lookup);

    World& world_;
};

// Finds an object by path among a list of roots: "a/b/c", or a name alone for the first object of
// that name depth-first. Inactive objects count.
GameObject* findInTrees(const World& world, const std::vector<ObjectId>& roots, std::string_view path);

}  // namespace eng
