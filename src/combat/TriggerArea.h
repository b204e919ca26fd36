#pragma once
// The entries into an object's trigger box, found by overlap queries rather than by physics
// contacts: units take part in queries only (their colliders collide with nothing), so a strike
// that drives or blows through them has to look for itself.
//
// Each call to `entered` compares what overlaps the object's first trigger collider now with what
// overlapped it at the previous call and returns the colliders that are new, in query order. A
// collider that leaves and comes back enters again. The object's own colliders never count.
#include <vector>

#include "engine/Physics.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace combat {

class TriggerArea {
public:
    // Colliders that began to overlap `self`'s trigger box since the last call. An object without
    // an active trigger collider has no area: nothing enters, and what was inside is forgotten.
    std::vector<eng::ColliderHit> entered(eng::World& world, const eng::GameObject& self);
    // Forgets what was inside, so that everything overlapping at the next call enters anew.
    void clear() { inside_.clear(); }

private:
    std::vector<eng::ColliderHit> inside_;
};

}  // namespace combat
