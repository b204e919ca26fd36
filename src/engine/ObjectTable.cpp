/*
 * Owns the game objects in slots and names them by index and generation, so a slot can be reused
 * without old handles reaching the new object. Beside the slots, byName_ lists the handles for
 * each name; an object enters it through renamed, not create, and leaves it on release. find
 * answers from that index and must agree with the walk over the trees, which takes the first
 * active match in scene order.
 */
#include "engine/ObjectTable.h"

#include <algorithm>

namespace eng {

GameObject& ObjectTable::create(World& world) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({nullptr, 1});
    }
    Slot& s = slots_[index];
    s.obj = std::make_unique<GameObject>();
    s.obj->world_ = &world;
    s.obj->id_ = ObjectId{index, s.generation};  // no name yet: it joins the index when named
    return *s.obj;
}

void ObjectTable::release(ObjectId id) {
    if (!get(id)) return;
    Slot& s = slots_[id.index];
    // Must come before the reset, as it needs the object's name and its place in the name list.
    unindexName(*s.obj, s.obj->name());
    s.obj.reset();
    // The new generation makes old handles stale; on wrapping round it skips 0, which means no
    // object.
    if (++s.generation == 0) s.generation = 1;
    freeSlots_.push_back(id.index);
}

namespace {

// Depth-first, children after their parent; the children are taken before the subtrees are
// visited, so `fn` may change the trees.
void visitTree(const ObjectTable& table, ObjectId id, const std::function<void(GameObject&)>& fn, bool includeInactive) {
    GameObject* o = table.get(id);
    if (!o || (!includeInactive && !o->activeInHierarchy())) return;
    fn(*o);
    if (o->children().empty()) return;
    for (ObjectId c : std::vector<ObjectId>(o->children())) visitTree(table, c, fn, includeInactive);
}

}  // namespace

void ObjectTable::forEach(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    for (ObjectId r : std::vector<ObjectId>(roots_)) visitTree(*this, r, fn, includeInactive);
}

namespace {

// The first active object of that name among `ids` and their subtrees, in scene order.
GameObject* findIn(const ObjectTable& table, const std::vector<ObjectId>& ids, std::string_view name) {
    for (ObjectId id : ids) {
        GameObject* o = table.get(id);
        if (!o || !o->activeInHierarchy()) continue;
        if (o->name() == name) return o;
        // An inactive object was skipped above with its whole subtree, so no match is found
        // beneath it.
        if (GameObject* hit = findIn(table, o->children(), name)) return hit;
    }
    return nullptr;
}

}  // namespace

GameObject* ObjectTable::findByWalk(std::string_view name) const { return findIn(*this, roots_, name); }

GameObject* ObjectTable::find(std::string_view name) const {
    if (name.empty()) return findByWalk(name);  // nameless objects are not kept by name
    const auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    // In the trees (a key) and reached by the walk: every object on the way up active.
    auto reached = [this](const GameObject& o) {
        if (o.orderKey_ == 0) return false;
        for (const GameObject* g = &o; g; g = get(g->parent_))
            if (!g->activeInHierarchy_) return false;
        return true;
    };
    GameObject* first = nullptr;
    for (ObjectId id : it->second) {
        GameObject* o = get(id);
        // The key is compared first, so parents are climbed only for a candidate that would win:
        // with reachable keys 7, 3 and 5, the 5 is rejected without a climb.
        if (o && (!first || o->orderKey_ < first->orderKey_) && reached(*o)) first = o;
    }
    return first;
}

void ObjectTable::indexName(GameObject& o) {
    if (o.name_.empty()) return;
    auto it = byName_.find(std::string_view(o.name_));
    if (it == byName_.end()) it = byName_.emplace(o.name_, std::vector<ObjectId>{}).first;
    // Remembering the position lets unindexName remove the object without searching the list.
    o.nameSlot_ = static_cast<std::uint32_t>(it->second.size());
    it->second.push_back(o.id_);
}

void ObjectTable::unindexName(GameObject& o, const std::string& name) {
    if (name.empty()) return;
    const auto it = byName_.find(std::string_view(name));
    if (it == byName_.end()) return;
    std::vector<ObjectId>& ids = it->second;
    if (o.nameSlot_ >= ids.size() || ids[o.nameSlot_] != o.id_) return;
    // The last handle fills the gap: removing A from A, B, C leaves C, B, and C's stored position
    // becomes 0. The list thus loses its order, which is why find compares order keys.
    const ObjectId last = ids.back();
    ids[o.nameSlot_] = last;
    if (GameObject* moved = get(last)) moved->nameSlot_ = o.nameSlot_;
    ids.pop_back();
}

void ObjectTable::renamed(GameObject& o, const std::string& oldName) {
    if (!get(o.id_)) return;
    // The object already carries its new name here, so the old one has to be passed in.
    unindexName(o, oldName);
    indexName(o);
}

std::vector<ObjectId> ObjectTable::findWithTag(std::string_view tag) const {
    std::vector<ObjectId> out;
    forEach(
        [&](GameObject& o) {
            if (o.tag() == tag) out.push_back(o.id());
        },
        false);
    return out;
}

// Each entry is handed out once, as it leaves the list here: at step 10, those set for 9 and 10
// are returned and 11 stays.
std::vector<ObjectId> ObjectTable::takeTimedRemovalsDue(long long step) {
    std::vector<ObjectId> due;
    std::erase_if(timedRemovals_, [&](const std::pair<ObjectId, long long>& t) {
        if (t.second > step) return false;
        due.push_back(t.first);
        return true;
    });
    return due;
}

void ObjectTable::dropTimedRemovalsOfGone() {
    std::erase_if(timedRemovals_, [this](const std::pair<ObjectId, long long>& t) { return get(t.first) == nullptr; });
}

}  // namespace eng
