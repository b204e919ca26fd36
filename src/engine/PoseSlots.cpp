/*
 * Hands out slot numbers, reusing the most recently released first, so a number can later belong
 * to another animator.
 */
#include "engine/PoseSlots.h"

#include "engine/Animator.h"

namespace eng {

PoseSlots::Slot PoseSlots::acquire(Animator& animator) {
    Slot slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<Slot>(entries_.size());
        entries_.emplace_back();
    }
    entries_[slot] = {&animator, false};
    return slot;
}

void PoseSlots::release(Slot slot) {
    // A null animator marks a slot already free, so releasing it twice cannot list it twice.
    if (slot == 0 || slot >= entries_.size() || !entries_[slot].animator) return;
    entries_[slot] = {};
    free_.push_back(slot);
}

void PoseSlots::settle(Slot slot) {
    Entry& e = entries_[slot];
    if (!e.stale) return;
    e.stale = false;
    e.animator->applyTransforms();
}

}  // namespace eng
