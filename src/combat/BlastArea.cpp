/*
 * Turns a blast point into a physics query and returns the hits unfiltered.
 */
#include "combat/BlastArea.h"

namespace combat {

std::vector<eng::ColliderHit> BlastArea::box(const eng::Physics& physics, eng::Vec2 centre) {
    // Upper left corner first: centre (2, 1) gives (1.7, 1.3) and (2.3, 0.7).
    return physics.overlapBox({centre.x - kBoxHalf, centre.y + kBoxHalf}, {centre.x + kBoxHalf, centre.y - kBoxHalf});
}

std::vector<eng::ColliderHit> BlastArea::column(const eng::Physics& physics, eng::Vec2 base) {
    return physics.sweepCircle(base, kColumnRadius, {0, 1});
}

}  // namespace combat
