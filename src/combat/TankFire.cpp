/*
 * Sends one "hurt" per enemy collider found in the column, once at start, looking each target up
 * again so that a vanished one is skipped.
 */
#include "combat/TankFire.h"

#include "combat/BlastArea.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace combat {

void TankFire::start() {
    eng::World& w = world();
    for (const eng::ColliderHit& hit : BlastArea::column(w.physics(), gameObject().position().xy())) {
        const eng::GameObject* target = w.get(hit.object);
        if (target && target->compareTag("enemy")) w.send(hit.object, "hurt", eng::Value{damage}, true);
    }
}

}  // namespace combat
