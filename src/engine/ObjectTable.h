#pragma once
// Every object of a world by handle, the scene's roots in order, the lookups in scene order and
// the queues of what is to leave. It only keeps and finds: the hooks that run when objects come
// and go belong to the world's lifecycle.
//
// Handles: a slot is reused after its object left, with a new generation, so an old handle reads as
// none. Scene order is depth-first from the roots, children after their parent, in order.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ComponentKind.h"
#include "engine/GameObject.h"
#include "engine/KindLists.h"
#include "engine/ObjectId.h"

namespace eng {

class World;

class ObjectTable {
public:
    GameObject* get(ObjectId id) const {
        if (id.isNone() || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.obj.get() : nullptr;
    }
    // A fresh object in no tree and not yet active, belonging to `world`.
    GameObject& create(World& world);
    // The object's slot is freed; its handle reads as none from now on.
    void release(ObjectId id);

    const std::vector<ObjectId>& roots() const { return roots_; }
    void addRoot(ObjectId id) { roots_.push_back(id); }
    // A root is held once. Searched from the end: the roots that go are mostly the latest clones
    // (effects, units), while the scene's own objects stand first for the whole scene.
    void dropRoot(ObjectId id) {
        if (const auto it = std::find(roots_.rbegin(), roots_.rend(), id); it != roots_.rend()) roots_.erase(std::next(it).base());
    }

    // Lookups among the active objects, in scene order (forEach may include the inactive ones).
    // find takes the first active object of that name as a walk from the roots meets it: every
    // object is kept by its name, and among those of the name in the trees and active (the object
    // and every parent) the one first in scene order (the kind lists' order keys) is taken, so a
    // lookup costs the objects of that name, not the whole scene.
    GameObject* find(std::string_view name) const;
    // The same by a walk of the trees from the roots: what find must answer (tests compare).
    GameObject* findByWalk(std::string_view name) const;
    // `o` was called `oldName` until now (GameObject::setName).
    void renamed(GameObject& o, const std::string& oldName);
    std::vector<ObjectId> findWithTag(std::string_view tag) const;
    // The visit may change the trees: children are taken before their subtrees are visited.
    void forEach(const std::function<void(GameObject&)>& fn, bool includeInactive) const;

    // --- the per-kind lists of the step and frame walks (KindLists.h)
    // The world reports every change that decides them, as it happens: a tree that joined (as the
    // last root or the last child of its parent) or is about to leave or move, a component that came
    // to an object or left it, an active flag in the hierarchy that changed.
    void joinedTrees(GameObject& top) { kindLists_.joined(*this, top); }
    void leavingTrees(GameObject& top) { kindLists_.leaving(*this, top); }
    void componentAdded(GameObject& o, ComponentKinds kinds) { kindLists_.componentAdded(*this, o, kinds); }
    void componentRemoved(GameObject& o, ComponentKinds kinds) { kindLists_.componentRemoved(o, kinds); }
    void activeChanged(GameObject& o) { kindLists_.activeChanged(*this, o); }
    // `out` becomes the objects holding a component of `kind` (a listed kind), in scene order.
    void objectsWith(ComponentKind kind, std::vector<ObjectId>& out) const { kindLists_.objectsWith(kind, out); }
    void objectsWith(ComponentKind kind, std::vector<GameObject*>& out) const { kindLists_.objectsWith(kind, out); }
    const KindLists& kindLists() const { return kindLists_; }

    // --- what leaves at the end of the frame
    void queueRemoval(ObjectId id) { removals_.push_back(id); }
    // The object holds components marked to leave (GameObject::removeComponent).
    void queueComponentRemoval(ObjectId id) { componentRemovals_.push_back(id); }
    bool removalsQueued() const { return !removals_.empty() || !componentRemovals_.empty(); }
    std::vector<ObjectId> takeRemovals() { return std::exchange(removals_, {}); }
    std::vector<ObjectId> takeComponentRemovals() { return std::exchange(componentRemovals_, {}); }
    // Marks `id` for removal once the game clock reaches `step`.
    void removeAtStep(ObjectId id, long long step) { timedRemovals_.emplace_back(id, step); }
    // The objects whose time came by `step`, in the order they were asked for.
    std::vector<ObjectId> takeTimedRemovalsDue(long long step);
    // Forgets timed removals of objects that have already left.
    void dropTimedRemovalsOfGone();

private:
    struct Slot {
        std::unique_ptr<GameObject> obj;
        std::uint32_t generation = 0;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Every live object with a name under it, in no order (GameObject::nameSlot_ is its place).
    void indexName(GameObject& o);
    void unindexName(GameObject& o, const std::string& name);

    std::vector<Slot> slots_;
    std::unordered_map<std::string, std::vector<ObjectId>, NameHash, std::equal_to<>> byName_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<ObjectId> roots_;
    std::vector<ObjectId> removals_;
    std::vector<ObjectId> componentRemovals_;
    std::vector<std::pair<ObjectId, long long>> timedRemovals_;
    KindLists kindLists_;
};

}  // namespace eng
