/*
 * Turns a striking frame into a blast on top of the plain blow. The removal is only scheduled, so
 * the blast is still worked out afterwards, and isOver stops walking and animation changes
 * meanwhile.
 */
#include "combat/Exploder.h"

#include "combat/UnitCommon.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace combat {

void Exploder::attack() {
    EnemyBase::attack();
    eng::World& w = world();
    if (eng::Sprite* s = shadowsp()) s->visible = false;
    w.remove(gameObject().id(), kRemoveSeconds);
    isOver = true;
    const eng::Vec3 at = gameObject().position();
    const auto hits = w.physics().overlapBox({at.x - kBlastHalfWidth, at.y + kBlastHalfHeight},
                                             {at.x + kBlastHalfWidth, at.y - kBlastHalfHeight});
    UnitCommon::playSfx(world(), "explosion");
    // One hit per collider: a hero with two colliders in the box loses 400.
    for (const eng::ColliderHit& hit : hits) {
        const eng::GameObject* o = w.get(hit.object);
        if (o && o->compareTag("Player")) w.send(hit.object, "hurt", eng::Value{kBlastDamage}, false);
    }
}

}  // namespace combat
