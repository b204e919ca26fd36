/*
 * Gives each object in the trees a numeric key that grows in scene order and keeps, per component
 * kind, two parallel vectors of keys and objects sorted by it. A join takes keys through number,
 * or through renumber when no room is found. Later changes work out which lists the object belongs
 * on, and place edits only those that differ from listedIn_, the record on the object. Key 0 marks
 * an object outside the trees, so leaving needs the object's key and child links still in place.
 * walk finds a list without using keys.
 */
#include "engine/KindLists.h"

#include <algorithm>
#include <bit>

#include "engine/ObjectTable.h"

namespace eng {

namespace {

// Counts only ids the table still resolves, just as number visits them, so joined sets aside
// exactly the keys that number hands out.
std::uint64_t subtreeSize(const ObjectTable& table, const GameObject& o) {
    std::uint64_t n = 1;
    for (ObjectId c : o.children())
        if (const GameObject* g = table.get(c)) n += subtreeSize(table, *g);
    return n;
}

// The last object of `o`'s subtree in scene order, `skip`'s subtree left out.
const GameObject& lastInSubtree(const ObjectTable& table, const GameObject& o, ObjectId skip) {
    const GameObject* node = &o;
    for (;;) {
        const GameObject* next = nullptr;
        const std::vector<ObjectId>& kids = node->children();
        // Scans backwards past ids that no longer resolve; a node with no live child left is the
        // last one in scene order.
        for (auto it = kids.rbegin(); it != kids.rend() && !next; ++it)
            if (*it != skip) next = table.get(*it);
        if (!next) return *node;
        node = next;
    }
}

}  // namespace

bool KindLists::onActivePath(const ObjectTable& table, const GameObject& o) {
    for (const GameObject* g = &o; g; g = table.get(g->parent_))
        if (!g->activeInHierarchy_) return false;
    return true;
}

// An object without a key has no position in a sorted list, so it gets none. With update and
// audioSource components on an inactive path, only the audioSource bit remains.
ComponentKinds KindLists::wanted(const GameObject& o, bool activePath) {
    if (o.orderKey_ == 0) return 0;
    ComponentKinds held = 0;
    for (ComponentKinds k : o.componentKinds_) held |= k;
    held &= kListed;
    return activePath ? held : held & kWithInactive;
}

void KindLists::objectsWith(ComponentKind kind, std::vector<ObjectId>& out) const {
    const List& l = lists_[static_cast<std::size_t>(kind)];
    out.clear();
    out.reserve(l.objects.size());
    for (const GameObject* o : l.objects) out.push_back(o->id_);
}

void KindLists::place(GameObject& o, ComponentKinds kinds) {
    // The XOR leaves one bit per list to enter or leave, and diff & (diff - 1) clears the lowest:
    // 0110, then 0100, then 0.
    for (ComponentKinds diff = kinds ^ o.listedIn_; diff; diff &= diff - 1) {
        const auto k = static_cast<std::size_t>(std::countr_zero(diff));
        List& l = lists_[k];
        const auto at = std::lower_bound(l.keys.begin(), l.keys.end(), o.orderKey_);
        // The index is taken before the insert or erase on keys invalidates the iterator; it
        // serves both vectors, which must stay aligned.
        const auto i = at - l.keys.begin();
        if (kinds & (ComponentKinds{1} << k)) {
            l.keys.insert(at, o.orderKey_);
            l.objects.insert(l.objects.begin() + i, &o);
        } else if (at != l.keys.end() && *at == o.orderKey_) {
            l.keys.erase(at);
            l.objects.erase(l.objects.begin() + i);
        }
    }
    o.listedIn_ = kinds;
}

// With first 100 and step 10, top gets 100, its first child 110 and that child's own child 120,
// before any second child.
void KindLists::number(const ObjectTable& table, GameObject& top, std::uint64_t first, std::uint64_t step,
                       bool activePath) {
    std::uint64_t key = first;
    auto visit = [&](auto& self, GameObject& o, bool path) -> void {
        o.orderKey_ = key;
        key += step;
        place(o, wanted(o, path));
        for (ObjectId c : o.children_)
            if (GameObject* g = table.get(c)) self(self, *g, path && g->activeInHierarchy_);
    };
    visit(visit, top, activePath);
}

void KindLists::renumber(const ObjectTable& table) {
    ++renumberings_;
    for (List& l : lists_) {
        l.keys.clear();
        l.objects.clear();
    }
    std::uint64_t key = 0;
    auto visit = [&](auto& self, GameObject& o, bool path) -> void {
        // Raised before use, so the first object gets kStep and none gets 0, the mark for being in
        // no tree.
        key += kStep;
        o.orderKey_ = key;
        // Set directly, not through place: the lists were just emptied, so the old listedIn_ no
        // longer describes them. Keys only grow here, so appending keeps each list sorted without
        // a search.
        o.listedIn_ = wanted(o, path);
        for (ComponentKinds k = o.listedIn_; k; k &= k - 1) {
            List& l = lists_[static_cast<std::size_t>(std::countr_zero(k))];
            l.keys.push_back(key);
            l.objects.push_back(&o);
        }
        for (ObjectId c : o.children_)
            if (GameObject* g = table.get(c)) self(self, *g, path && g->activeInHierarchy_);
    };
    for (ObjectId r : table.roots())
        if (GameObject* g = table.get(r)) visit(visit, *g, g->activeInHierarchy_);
    nextKey_ = key + kStep;
}

void KindLists::joined(const ObjectTable& table, GameObject& top) {
    const std::uint64_t n = subtreeSize(table, top);
    const GameObject* parent = table.get(top.parent_);
    if (top.parent_.isNone()) {
        const std::vector<ObjectId>& roots = table.roots();
        // Dividing avoids overflow in n * kStep. With nextKey_ at 2^40 the quotient is 4194303, so
        // a tree of up to 4194302 objects takes keys here.
        if (roots.empty() || roots.back() != top.id_ || nextKey_ >= kKeyLimit || n >= (kKeyLimit - nextKey_) / kStep)
            return renumber(table);
        const std::uint64_t first = nextKey_;
        nextKey_ += n * kStep;
        return number(table, top, first, kStep, top.activeInHierarchy_);
    }
    if (!parent || parent->orderKey_ == 0) return;  // a tree being built
    if (parent->children_.empty() || parent->children_.back() != top.id_) return renumber(table);

    // Between the last key of the parent's subtree and the first key after it.
    const std::uint64_t low = lastInSubtree(table, *parent, top.id_).orderKey_;
    std::uint64_t high = nextKey_;
    // Climbs from the parent until some level has a live sibling after it, whose key bounds the
    // gap. If none is found up to the roots, nextKey_ stays the bound.
    for (const GameObject* g = parent; g;) {
        const GameObject* up = table.get(g->parent_);
        const std::vector<ObjectId>& siblings = up ? up->children_ : table.roots();
        auto it = std::find(siblings.begin(), siblings.end(), g->id_);
        const GameObject* next = nullptr;
        if (it != siblings.end())
            for (++it; it != siblings.end() && !next; ++it) next = table.get(*it);
        if (next) {
            high = next->orderKey_;
            break;
        }
        g = up;
    }
    // n keys must fit strictly between the bounds. With low 100, high 104 and n 3 the step is 1
    // and the keys are 101, 102 and 103; n 4 renumbers. Testing high <= low first keeps the
    // unsigned subtraction from wrapping.
    if (high <= low || high - low <= n) return renumber(table);
    const std::uint64_t step = std::min((high - low) / (n + 1), kChildStep);
    number(table, top, low + step, step, onActivePath(table, top));
}

void KindLists::unlist(const ObjectTable& table, GameObject& o) {
    // Must come before the key is cleared, because place finds the list entries by that key.
    place(o, 0);
    o.orderKey_ = 0;
    for (ObjectId c : o.children_)
        if (GameObject* g = table.get(c)) unlist(table, *g);
}

void KindLists::leaving(const ObjectTable& table, GameObject& top) {
    if (top.orderKey_ != 0) unlist(table, top);
}

void KindLists::componentAdded(const ObjectTable& table, GameObject& o, ComponentKinds kinds) {
    // Kinds already listed drop out first, so another component of the same kind costs no climb to
    // the root.
    ComponentKinds more = kinds & kListed & ~o.listedIn_;
    if (!more || o.orderKey_ == 0) return;
    if (!onActivePath(table, o)) more &= kWithInactive;
    if (more) place(o, o.listedIn_ | more);
}

void KindLists::componentRemoved(GameObject& o, ComponentKinds kinds) {
    ComponentKinds gone = kinds & o.listedIn_;
    // A kind stays listed while a remaining component still has it: if one of two update
    // components goes, the other clears the update bit from gone.
    for (std::size_t i = 0; gone && i < o.componentKinds_.size(); ++i) gone &= ~o.componentKinds_[i];
    if (gone) place(o, o.listedIn_ & ~gone);
}

void KindLists::activeChanged(const ObjectTable& table, GameObject& o) {
    if (o.orderKey_ != 0) refreshTree(table, o, onActivePath(table, o));
}

// An object whose own flag is off is skipped with its subtree: it and everything below it were
// off every list but the audio one before the change and stay so, and the audio list does not
// depend on the flags.
void KindLists::refreshTree(const ObjectTable& table, GameObject& o, bool activePath) {
    place(o, wanted(o, activePath));
    // activePath passes down unchanged because only children whose own flag is on are entered.
    for (ObjectId c : o.children_)
        if (GameObject* g = table.get(c); g && g->activeInHierarchy_) refreshTree(table, *g, activePath);
}

// Depth-first from the roots, children after their parent: the order of World::forEach.
void KindLists::walk(const ObjectTable& table, ComponentKind kind, std::vector<ObjectId>& out) {
    out.clear();
    const ComponentKinds bit = kindBit(kind);
    auto visit = [&](auto& self, ObjectId id, bool activePath) -> void {
        const GameObject* o = table.get(id);
        if (!o) return;
        activePath = activePath && o->activeInHierarchy();
        // An inactive branch can be cut whole, as activePath never turns true again below it; only
        // kinds in kWithInactive go on.
        if (!activePath && !(bit & kWithInactive)) return;
        for (const auto& c : o->components())
            if (c->kinds() & bit) {
                out.push_back(id);
                break;
            }
        for (ObjectId c : o->children()) self(self, c, activePath);
    };
    for (ObjectId r : table.roots()) visit(visit, r, true);
}

}  // namespace eng
