#pragma once
// The base of everything attached to a scene object: engine components (sprite, collider, body,
// animator, widgets, audio players) and the game's behaviours. A component lives exactly as long as
// its object, so its back references to the object and the world never dangle.
#include <memory>
#include <string>
#include <string_view>

#include "engine/ClassInfo.h"
#include "engine/ComponentKind.h"
#include "engine/ObjectId.h"

namespace eng {

class GameObject;
class World;
class LoadContext;

class Component {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *object_; }
    // Kept with the component: queries and contacts ask it of every collider they meet, and
    // reading it from the object would visit each object in memory.
    ObjectId objectId() const { return objectId_; }
    World& world() const { return *world_; }

    // The name scene files use for this component type ("Collider", or a behaviour's class name).
    virtual std::string_view typeName() const = 0;

    // Engine components read their scene description here; throw FieldError on a bad field.
    virtual void load(const Json& /*desc*/, LoadContext& /*ctx*/) {}
    // A copy of this component as load() left it, not yet on any object, for the next copy of an
    // object built from the same description: for a type whose load only reads its fields (and
    // has no other state before it is attached); null for the others, which load every time.
    virtual std::unique_ptr<Component> copyLoaded() const { return nullptr; }
    // The object became active in the hierarchy, or stopped being so (also before removal).
    virtual void onActivated() {}
    virtual void onDeactivated() {}
    // State shown by the runner's `find`; null when there is nothing worth showing.
    virtual Json inspect() const;
    // Marked for removal (itself or its object): from that moment it gets no hook, contact or
    // message; its memory goes at the end of the frame.
    bool isRemoving() const;
    // The kinds this component is (ComponentKind.h); fixed once it is made.
    ComponentKinds kinds() const { return kinds_; }
    bool is(ComponentKind k) const { return (kinds_ & kindBit(k)) != 0; }

protected:
    Component() = default;
    // A copy (copyLoaded) takes the original's kinds and nothing of its place: it joins an object
    // of its own, and is not being removed.
    Component(const Component& other) : kinds_(other.kinds_) {}
    Component& operator=(const Component&) = delete;
    // Called by the constructor of each class that has a kind of its own.
    void addKind(ComponentKind k) { kinds_ |= kindBit(k); }

private:
    friend class World;
    friend class GameObject;
    friend class SceneBuilder;
    void setObject(GameObject& o, World& w);
    // What the walks ask of every component they meet first (its kinds, whether it is going).
    bool removing_ = false;  // removed on its own (GameObject::removeComponent)
    ComponentKinds kinds_ = 0;
    GameObject* object_ = nullptr;
    World* world_ = nullptr;
    ObjectId objectId_;
};

// A scene description error within one component: names the field and what was wrong.
struct FieldError : std::runtime_error {
    FieldError(std::string f, const std::string& why) : std::runtime_error(why), field(std::move(f)) {}
    std::string field;
};

}  // namespace eng
