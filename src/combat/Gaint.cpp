/*
 * Adds a ground strike to the plain blow. It needs no target: each attack places the effect and
 * hurts the "Player" objects that the upward sweep meets.
 */
#include "combat/Gaint.h"

#include "combat/UnitCommon.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace combat {

void Gaint::initOther() {
    EnemyBase::initOther();
    const eng::GameObject* fx = find("groundattack");
    explode = fx ? fx->id() : eng::ObjectId{};
}

void Gaint::attack() {
    EnemyBase::attack();
    eng::World& w = world();
    const eng::Vec3 at = gameObject().position();
    const eng::ObjectId fx = UnitCommon::cloneAt(w, explode, at);
    for (const eng::ColliderHit& hit : w.physics().sweepCircle(at.xy(), kStrikeRadius, {0, 1})) {
        const eng::GameObject* o = w.get(hit.object);
        if (!o || !o->compareTag("Player")) continue;
        w.send(hit.object, "hurt", eng::Value{kStrikeDamage}, false);
        // Inside the loop, so the sound is played once per hit, not once per strike.
        UnitCommon::playSfx(world(), "za");
    }
    if (fx) w.remove(fx, kEffectSeconds);
}

}  // namespace combat
