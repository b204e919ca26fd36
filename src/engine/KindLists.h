#pragma once
// The objects that hold a component of a listed kind, in scene order, for the walks that run every
// physics step or frame: fixedUpdate, update, animators, audio players, toggles, sliders and
// shortcuts. A list is rebuilt from the trees (one walk for every list that needs it) only when
// something that decides it changed since it was last read: an object holding that kind became
// active or inactive, a component of that kind came or left, or an object holding one joined, left
// or moved in the trees. The world reports each such change (changed); between changes a read costs
// a copy.
//
// Audio players are listed on inactive objects too (the audio system stops their sounds there);
// every other list holds the objects active in the hierarchy, marked for removal or not. Within an
// object the walks take its components in order and check each as they reach it.
#include <array>
#include <vector>

#include "engine/ComponentKind.h"
#include "engine/ObjectId.h"

namespace eng {

class ObjectTable;

class KindLists {
public:
    static constexpr ComponentKinds kListed =
        kindBit(ComponentKind::fixedUpdate) | kindBit(ComponentKind::update) | kindBit(ComponentKind::animator) |
        kindBit(ComponentKind::audioSource) | kindBit(ComponentKind::uiToggle) | kindBit(ComponentKind::uiSlider) |
        kindBit(ComponentKind::uiShortcut);
    // Listed on inactive objects as well.
    static constexpr ComponentKinds kWithInactive = kindBit(ComponentKind::audioSource);

    // The lists of these kinds are out of date.
    void changed(ComponentKinds kinds) { stale_ |= kinds & kListed; }
    // `out` becomes the list of `kind` (a listed kind), brought up to date from `table` first. A copy,
    // so that the caller may change the trees while it walks it.
    void objectsWith(ComponentKind kind, const ObjectTable& table, std::vector<ObjectId>& out);

private:
    void rebuild(const ObjectTable& table);
    void visit(const ObjectTable& table, ObjectId id, bool activePath, ComponentKinds wanted);

    ComponentKinds stale_ = kListed;
    std::array<std::vector<ObjectId>, kComponentKindCount> lists_;
};

}  // namespace eng
