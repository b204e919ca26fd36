/*
 * Carries a thrown blast from clone to landing. At start it looks up the effect and scales the
 * damage; the first contact that GroundLanding accepts then sends hurt messages before the landing
 * is finished.
 */
#include "combat/grenade.h"

#include "combat/BlastArea.h"
#include "combat/GroundLanding.h"
#include "core/GameData.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace combat {

void grenade::start() {
    const eng::GameObject* fx = find("explode");
    explode = fx ? fx->id() : eng::ObjectId{};
    const int level = core::GameData::getInstance(world()).hero2State[1];
    // Level 3 gives 50 + 50 * 0.1 * 3 = 65. The result replaces damage, so running this twice
    // would compound the bonus.
    damage = damage + damage * 0.1f * static_cast<float>(level);
}

void grenade::onCollisionEnter(const eng::Contact& contact) {
    const auto landing = GroundLanding::land(*this, contact, burst_, explode);
    if (!landing) return;
    eng::World& w = world();
    for (const eng::ColliderHit& hit : BlastArea::box(w.physics(), landing->at.xy())) {
        const eng::GameObject* target = w.get(hit.object);
        if (target && target->compareTag("enemy")) w.send(hit.object, "hurt", eng::Value{damage}, true);
    }
    GroundLanding::finish(*this, *landing, "explosion");
}

}  // namespace combat
