#pragma once
// What a component is, as a bit per kind, so that per-step and per-frame walks and typed lookups
// need no run-time type query. A component carries the bit of its own class and of every engine
// base it derives from (a toggle is a selectable too); each class adds its bit in its constructor.
// The hook kinds are set for a behaviour whose class overrides that hook (BehaviourRegistry), so
// the world visits only behaviours with something to run.
#include <concepts>
#include <cstdint>

namespace eng {

enum class ComponentKind : std::uint8_t {
    behaviour,
    fixedUpdate,  // a behaviour whose class overrides fixedUpdate
    update,       // a behaviour whose class overrides update
    animator,
    audioSource,
    collider,
    body,
    sprite,
    uiRect,
    uiText,
    uiImage,
    uiSelectable,
    uiToggle,
    uiSlider,
    uiShortcut,
};

inline constexpr int kComponentKindCount = 15;

// A set of kinds, a bit each.
using ComponentKinds = std::uint32_t;

constexpr ComponentKinds kindBit(ComponentKind k) { return ComponentKinds{1} << static_cast<unsigned>(k); }

inline constexpr ComponentKinds kAllKinds = (ComponentKinds{1} << kComponentKindCount) - 1;

// The kind a class has of its own, declared in it as `static constexpr OwnKind<C> kKind{...}`. The
// class named in it tells a class's own kind from one it inherits: a type lookup by kind bit
// (GameObject::get) applies only to the class that declared it.
template <class C>
struct OwnKind {
    ComponentKind kind;
};

template <class T>
concept HasOwnKind = requires {
    { T::kKind } -> std::same_as<const OwnKind<T>&>;
};

}  // namespace eng
