#pragma once
// The objects that hold a component of a listed kind, in scene order, for the walks that run every
// physics step or frame: fixedUpdate, update, animators, audio players, toggles, sliders and
// shortcuts. The lists are kept up to date in place: the world reports every change that decides
// them (an object joining or leaving the trees, a component coming or going, an active flag
// changing) and each report touches only the objects it concerns, so a crowd in which something
// is cloned or leaves every step costs no walk of the whole scene.
//
// Scene order is kept as a key per object in the trees (GameObject::orderKey_): keys grow along the
// depth-first walk from the roots, children after their parent, so a list sorted by key is in scene
// order. The common joins get keys at once: a tree appended as the last root (clones, new objects)
// takes keys after every other; a tree appended as the last child of a parent takes keys in the
// gap between that parent's subtree and whatever follows it. Only when a gap has run out are all
// objects numbered afresh and the lists rebuilt (renumberings counts it).
//
// Audio players are listed on inactive objects too (the audio system stops their sounds there);
// every other list holds the objects active in the hierarchy (the object and every parent active),
// marked for removal or not. Within an object the walks take its components in order and check
// each as they reach it.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/ComponentKind.h"
#include "engine/ObjectId.h"

namespace eng {

class GameObject;
class ObjectTable;

class KindLists {
public:
    static constexpr ComponentKinds kListed =
        kindBit(ComponentKind::fixedUpdate) | kindBit(ComponentKind::update) | kindBit(ComponentKind::animator) |
        kindBit(ComponentKind::audioSource) | kindBit(ComponentKind::uiToggle) | kindBit(ComponentKind::uiSlider) |
        kindBit(ComponentKind::uiShortcut);
    // Listed on inactive objects as well.
    static constexpr ComponentKinds kWithInactive = kindBit(ComponentKind::audioSource);

    // --- the changes, reported by the world as they happen
    // `top` and its subtree have just joined the trees: as the last root, or as the last child of
    // its parent. Nothing happens while that parent is in no tree (a tree being built); the whole
    // tree is numbered when its root joins.
    void joined(const ObjectTable& table, GameObject& top);
    // `top` and what is left of its subtree are leaving the trees (destroyed, or about to move):
    // still linked as before, they are taken off every list.
    void leaving(const ObjectTable& table, GameObject& top);
    // A component of these kinds came to `o`, or left it (it is no longer among the components). An
    // object may hold many (players added per sound): neither looks at more of them than it must.
    void componentAdded(const ObjectTable& table, GameObject& o, ComponentKinds kinds);
    void componentRemoved(GameObject& o, ComponentKinds kinds);
    // The active flag (in the hierarchy) of `o` changed: it and its subtree are looked at again.
    void activeChanged(const ObjectTable& table, GameObject& o);

    // `out` becomes the list of `kind` (a listed kind). A copy, so that the caller may change the
    // trees while it walks it.
    void objectsWith(ComponentKind kind, std::vector<ObjectId>& out) const;
    // The same list as the objects themselves, for walks that may hold them (World::KindWalk): a
    // listed object is live, since it leaves every list before its memory goes.
    void objectsWith(ComponentKind kind, std::vector<GameObject*>& out) const {
        out = lists_[static_cast<std::size_t>(kind)].objects;
    }
    // How often the keys ran out and every object was numbered afresh.
    long long renumberings() const { return renumberings_; }

    // The list of `kind` as a walk of every object from the roots finds it: what the kept lists
    // must equal at every read (tests compare the two).
    static void walk(const ObjectTable& table, ComponentKind kind, std::vector<ObjectId>& out);

private:
    // Keys along the walk after a fresh numbering and for appended roots, and the most a join as a
    // last child takes per object (the rest of the gap stays for later joins at that place).
    static constexpr std::uint64_t kStep = std::uint64_t{1} << 40;
    static constexpr std::uint64_t kChildStep = std::uint64_t{1} << 24;
    static constexpr std::uint64_t kKeyLimit = std::uint64_t{1} << 62;

    struct List {
        std::vector<std::uint64_t> keys;  // ascending, one per object
        std::vector<GameObject*> objects;
    };

    static bool onActivePath(const ObjectTable& table, const GameObject& o);
    static ComponentKinds wanted(const GameObject& o, bool activePath);
    // Puts `o` on exactly the lists of `kinds`.
    void place(GameObject& o, ComponentKinds kinds);
    void refreshTree(const ObjectTable& table, GameObject& o, bool activePath);
    // Keys from `first`, `step` apart, along the walk of `top`'s subtree, which then joins its lists.
    void number(const ObjectTable& table, GameObject& top, std::uint64_t first, std::uint64_t step, bool activePath);
    void renumber(const ObjectTable& table);
    void unlist(const ObjectTable& table, GameObject& o);

    std::array<List, kComponentKindCount> lists_;
    std::uint64_t nextKey_ = kStep;  // above every key in use
    long long renumberings_ = 0;
};

}  // namespace eng
