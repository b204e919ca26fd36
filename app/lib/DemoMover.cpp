/*
 * Shifts the object's local x by `speed` on each physics step while walking: 100 steps at 0.01
 * make one unit.
 */
#include "DemoMover.h"

#include "engine/GameObject.h"

namespace app {

void DemoMover::fixedUpdate() {
    if (!walking) return;
    eng::Vec3 p = gameObject().localPosition();
    p.x += speed;
    gameObject().setLocalPosition(p);
}

void DemoMover::hurt(int damage) {
    ++hits;
    hp -= damage;
}

}  // namespace app
