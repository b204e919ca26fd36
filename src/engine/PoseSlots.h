#pragma once
// The animators whose child transforms wait to be applied, kept by the world. An animator advances
// every physics step, but the positions, scales and rotations it gives its targets are needed only
// when something reads them (drawing, game code, a script, the physics sync of a body below one),
// so a step only marks its pose stale here and the first read or write of any of its targets
// applies it (GameObject's transform accessors ask through the target's slot).
//
// - Applying at the read gives exactly the values the step would have set: a pose depends only on
//   the animator's state, clip time and rest pose, and the animator marks it stale whenever one of
//   those changes. A write to a target applies the stale pose first, so the write then stands until
//   the animator's next step, as it did when every step applied its pose at once.
// - A slot is held from the animator's activation to its deactivation (which precedes its removal);
//   the animator settles its pose and clears its targets' slots before it lets the slot go.
// - Slot 0 is none: an object with slot 0 is no animator's target.
#include <cstdint>
#include <vector>

namespace eng {

class Animator;

class PoseSlots {
public:
    using Slot = std::uint32_t;

    Slot acquire(Animator& animator);
    void release(Slot slot);
    void markStale(Slot slot) { entries_[slot].stale = true; }
    // Applies the slot's pose if it is stale. The slot reads clean before the animator writes, so
    // the targets' setters that it calls on the way ask again and return at once.
    void settle(Slot slot);
    // Slots held now (tests and checks).
    std::size_t held() const { return entries_.size() - 1 - free_.size(); }

private:
    struct Entry {
        Animator* animator = nullptr;
        bool stale = false;
    };
    std::vector<Entry> entries_{1};  // entry 0 stands for none
    std::vector<Slot> free_;
};

}  // namespace eng
