#pragma once
// The two damage areas of the field's blasts. Each returns one hit per collider found, so an object
// with two colliders in the area appears twice and is hurt twice.
#include <vector>

#include "engine/Math.h"
#include "engine/Physics.h"

namespace combat {

class BlastArea {
public:
    // Half the side of the square around a landing grenade or stone, in world units.
    static constexpr float kBoxHalf = 0.3f;
    // Radius of the circle swept straight up from an air bomb's or a tank shell's blast point.
    static constexpr float kColumnRadius = 0.5f;

    // Colliders overlapping the 0.6 x 0.6 square centred on `centre`.
    static std::vector<eng::ColliderHit> box(const eng::Physics& physics, eng::Vec2 centre);
    // Colliders within 0.5 sideways of `base` and above it at any height, or touching the circle
    // of radius 0.5 around it.
    static std::vector<eng::ColliderHit> column(const eng::Physics& physics, eng::Vec2 base);
};

}  // namespace combat
