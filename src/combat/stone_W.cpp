/*
 * Looks up its dust effect at start, then on an accepted landing sends a fixed damage to the
 * player's side and finishes the landing.
 */
#include "combat/stone_W.h"

#include "combat/BlastArea.h"
#include "combat/GroundLanding.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace combat {

void stone_W::start() {
    const eng::GameObject* fx = find("dust");
    explode = fx ? fx->id() : eng::ObjectId{};
}

void stone_W::onCollisionEnter(const eng::Contact& contact) {
    const auto landing = GroundLanding::land(*this, contact, burst_, explode);
    // A contact that land turns down gives an empty result, and nothing is hurt.
    if (!landing) return;
    eng::World& w = world();
    for (const eng::ColliderHit& hit : BlastArea::box(w.physics(), landing->at.xy())) {
        const eng::GameObject* found = w.get(hit.object);
        // Ids that no longer resolve to an object are skipped along with those of another tag, so
        // found can be read below.
        if (!found || !found->compareTag("Player")) continue;
        // The house is reached through its detector child, which has no "hurt" of its own.
        const eng::ObjectId target = found->name() == "houseDetect" ? found->parent() : hit.object;
        w.send(target, "hurt", eng::Value{kDamage}, false);
    }
    GroundLanding::finish(*this, *landing, "za");
}

}  // namespace combat
