#pragma once
// The common frame of every debris burst: the pieces (children "p1", "p2", ...) rest as kinematic
// bodies until the burst turns them dynamic; each then gets one push, a force applied for one physics
// step at the world origin (so pieces away from the origin also spin); the burst object with all its
// pieces leaves two seconds later.
#include <span>

#include "engine/Math.h"
#include "engine/ObjectId.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace combat {

class DebrisBurst {
public:
    // Life of a burst object, in seconds of game time.
    static constexpr double kLifeSeconds = 2.0;

    // Points *pieces[i] at the child "p<i+1>" of `burst` (none when it has no such child) and makes
    // every piece found dynamic.
    static void loosen(const eng::GameObject& burst, std::span<eng::ObjectId* const> pieces);
    // One push of `force` (force units) at the world point (0, 0); a missing piece is skipped.
    static void push(eng::World& world, eng::ObjectId piece, eng::Vec2 force);
};

}  // namespace combat
