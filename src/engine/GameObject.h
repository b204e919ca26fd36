#pragma once
// A scene object: name, tag, active flag, place in the tree, transform and components.
// Game code holds ObjectId handles, not pointers: a GameObject* is only good within the call that
// looked it up (the object may leave the scene at the end of the frame).
#include <array>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectId.h"
#include "engine/Transform2D.h"

namespace eng {

class Behaviour;
class World;
struct ObjectDesc;

class GameObject {
public:
    ObjectId id() const { return id_; }
    World& world() const { return *world_; }

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    // Marked for removal at the end of this frame.
    bool isRemoving() const { return removing_; }

    ObjectId parent() const { return parent_; }
    const std::vector<ObjectId>& children() const { return children_; }
    // A direct child by name, or a descendant by path ("body/arm"). Inactive children count.
    GameObject* child(std::string_view nameOrPath) const;
    // Path from the scene root, names joined by "/".
    std::string path() const;

    // Transform. Local values are relative to the parent; rotation in degrees, counter-clockwise.
    // An animator's target gets its pose here, on the first read or write after the animator's
    // step (PoseSlots.h).
    Vec3 localPosition() const {
        settlePose();
        return localPos_;
    }
    void setLocalPosition(Vec3 p) {
        settlePose();
        transformWritten(localPos_, p);
        localPos_ = p;
    }
    Vec2 localScale() const {
        settlePose();
        return localScale_;
    }
    void setLocalScale(Vec2 s) {
        settlePose();
        transformWritten(localScale_, s);
        localScale_ = s;
    }
    float localRotation() const {
        settlePose();
        return localRot_;
    }
    void setLocalRotation(float deg) {
        settlePose();
        transformWritten(localRot_, deg);
        localRot_ = deg;
    }
    // An unrotated object (most are) costs no sine and cosine, with the same result bit for bit:
    // the cosine of ±0 is 1 and its sine is that same ±0.
    Transform2D localTransform() const {
        settlePose();
        if (localRot_ != 0) return Transform2D::make(localPos_.xy(), localRot_, localScale_);
        const float sn = localRot_;
        return {localScale_.x, sn * localScale_.x, -sn * localScale_.y, localScale_.y, localPos_.x, localPos_.y};
    }
    Transform2D worldTransform() const;
    // World position (z is the parent's z plus the local z).
    Vec3 position() const;
    void setPosition(Vec3 worldPos);
    void setPosition(Vec2 worldPos) { setPosition(Vec3{worldPos.x, worldPos.y, position().z}); }
    Vec2 lossyScale() const { return worldTransform().scale(); }

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The kinds of each component, in the same order: walks and lookups by kind read these side by
    // side instead of visiting every component on the way to the one they want.
    const std::vector<ComponentKinds>& componentKinds() const { return componentKinds_; }
    // Changes whenever a component comes or goes: one who keeps a component's address finds it
    // still held while this stands as it was when the address was taken (it wraps after 2^32
    // changes of one object).
    std::uint32_t componentsSerial() const { return componentsSerial_; }
    // For the kinds walked every step or frame (fixedUpdate, update, animator): the one component
    // of that kind the object holds, or null when it holds none or more than one (then a walk reads
    // componentKinds()). Kept as components come and go, so a walk that meets an object holding one
    // goes straight to it. Good while the object's components stand (until they next change).
    Component* onlyOfKind(ComponentKind k) const {
        const unsigned i = walkedIndex(k);
        return i < kWalkedKinds && !(walkedMany_ & (1u << i)) ? walkedFirst_[i] : nullptr;
    }
    // A type with a kind of its own (T::kKind) is found by its kind bit; a game's behaviour class
    // by a type query among the behaviours only.
    template <class T>
    T* get() const {
        if constexpr (HasOwnKind<T>) {
            const ComponentKinds bit = kindBit(T::kKind.kind);
            for (std::size_t i = 0; i < componentKinds_.size(); ++i)
                if (componentKinds_[i] & bit) return static_cast<T*>(components_[i].get());
        } else {
            for (const auto& c : components_)
                if (T* t = as<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (T* t = as<T>(c.get())) out.push_back(t);
        return out;
    }
    // The component as a T, or null when it is not one.
    template <class T>
    static T* as(Component* c) {
        if constexpr (HasOwnKind<T>) {
            return c->is(T::kKind.kind) ? static_cast<T*>(c) : nullptr;
        } else if constexpr (std::is_base_of_v<Behaviour, T>) {
            return c->is(ComponentKind::behaviour) ? dynamic_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    // This object's component of type T, else the first found depth-first among its children.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (auto* t = get<T>()) return t;
        for (ObjectId id : children_) {
            const GameObject* c = lookup(id);
            if (!c || (!includeInactive && !c->activeInHierarchy())) continue;
            if (auto* t = c->template getInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    // Adds an engine component at run time (audio players, say). Behaviours are added by class name
    // (addBehaviour), so that they come with their class info, as scene files make them.
    template <class T, class... A>
    T& add(A&&... args) {
        static_assert(!std::is_base_of_v<Behaviour, T>, "add a behaviour with addBehaviour(className)");
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // Removes a component: it stops at once (onDeactivated, routines); at the end of the frame its
    // onDestroy runs and it leaves. It leaves the object that holds it, even when asked through
    // another one; asking again within the frame changes nothing.
    void removeComponent(Component& c);
    // Adds a behaviour of a registered class, with its hooks as on load; null (and one log line) for
    // a class the registry does not know.
    Behaviour* addBehaviour(std::string_view className);

private:
    friend class World;
    friend class Animator;  // binds its targets to its pose slot and writes their poses
    friend class ObjectTable;
    friend class KindLists;
    friend class SceneBuilder;
    friend class Physics;  // watches the transforms of root objects with bodies (bodyWatched_)
    GameObject* lookup(ObjectId id) const;
    void attach(std::unique_ptr<Component> c);
    // The pose of the animator whose target this is, applied if a step left it stale.
    void settlePose() const {
        if (poseSlot_ != 0) settlePoseNow();
    }
    void settlePoseNow() const;
    // Called at every write to the local transform, the parent or the pose binding: the physics
    // reads a watched object's transform only once told that it may have changed. A field written
    // with the very value it holds (bit for bit) changes nothing: most units set their position
    // every step, standing or not. Objects being built are not watched yet.
    void transformWritten() {
        if (bodyWatched_) unwatchBody();
    }
    template <class T>
    void transformWritten(const T& field, const T& value) {
        if (bodyWatched_ && std::memcmp(&field, &value, sizeof(T)) != 0) unwatchBody();
    }
    void unwatchBody();
    // The walked kinds are consecutive: fixedUpdate, update, animator. Any other kind's index lies
    // past kWalkedKinds (below fixedUpdate it wraps round, unsigned).
    static constexpr unsigned kWalkedKinds = 3;
    static constexpr unsigned walkedIndex(ComponentKind k) {
        return static_cast<unsigned>(k) - static_cast<unsigned>(ComponentKind::fixedUpdate);
    }
    static_assert(static_cast<int>(ComponentKind::update) == static_cast<int>(ComponentKind::fixedUpdate) + 1 &&
                  static_cast<int>(ComponentKind::animator) == static_cast<int>(ComponentKind::fixedUpdate) + 2);
    static constexpr ComponentKinds kWalkedBits =
        kindBit(ComponentKind::fixedUpdate) | kindBit(ComponentKind::update) | kindBit(ComponentKind::animator);
    // The components, their kinds and the walked notes change together, only through these (the
    // world calls them as components come and go): room made for `n` at once, a component
    // appended, the one at `i` erased, and the empty places of those moved out erased (`gone`: the
    // kinds that left).
    void reserveComponents(std::size_t n);
    Component& holdComponent(std::unique_ptr<Component> c);
    void dropComponentAt(std::size_t i);
    void dropEmptyComponentPlaces(ComponentKinds gone);
    // Keep walkedFirst_ and walkedMany_: for a component just appended, and afresh from the
    // components after some of `kinds` have left.
    void noteComponentAdded(Component& c, ComponentKinds kinds);
    void noteComponentsRemoved(ComponentKinds kinds);

    // What the walks of every step read comes first: the walked notes and the flags (all that the
    // fixed-update and animation walks ask of most objects) in the first 32 bytes, then the
    // transform, the components' kinds and the components; names and the rest after.
    std::array<Component*, kWalkedKinds> walkedFirst_{};  // see onlyOfKind
    std::uint8_t walkedMany_ = 0;                         // a bit per walked kind held more than once
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool everActivated_ = false;
    bool removing_ = false;
    bool persistent_ = false;
    // Its body's transform is in step with its own, and the physics skips it until told otherwise
    // (transformWritten). Set and cleared by Physics.
    bool bodyWatched_ = false;
    std::uint32_t poseSlot_ = 0;  // the animator whose target this is (PoseSlots; 0: none)
    std::uint32_t componentsSerial_ = 0;  // see componentsSerial
    World* world_ = nullptr;
    ObjectId id_;
    ObjectId parent_;
    Vec3 localPos_;
    Vec2 localScale_{1, 1};
    float localRot_ = 0;
    std::vector<ComponentKinds> componentKinds_;  // one per component, in step with components_
    std::vector<std::unique_ptr<Component>> components_;
    // Its place in scene order among the objects in the trees (KindLists; 0 while in no tree) and
    // the kind lists it is in.
    std::uint64_t orderKey_ = 0;
    ComponentKinds listedIn_ = 0;
    std::uint32_t nameSlot_ = 0;  // its place among the objects of its name (ObjectTable)
    std::vector<ObjectId> children_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<Component*> componentsToRemove_;
    // The scene description this object was built from (clones are built from it again).
    std::shared_ptr<const ObjectDesc> desc_;
};

// The handle of an object found by a search, or none when the search found nothing.
inline ObjectId idOf(const GameObject* o) { return o ? o->id() : ObjectId{}; }

}  // namespace eng
