/*
 * Looks up the blast template and the house at start, then on a contact that counts as a landing
 * sends "hurt" to the enemies in the column and finishes the bomb. The done_ flag is shared with
 * GroundLanding and is already set when there is no house.
 */
#include "combat/airBomb.h"

#include "combat/BlastArea.h"
#include "combat/GroundLanding.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace combat {

void airBomb::start() {
    const eng::GameObject* fx = find("tankfire");
    explode = fx ? fx->id() : eng::ObjectId{};
    const eng::GameObject* house = find("basement");
    if (!house) {
        // The house has fallen: nothing left to defend, so the bomb neither bursts nor sounds.
        done_ = true;
        world().remove(gameObject().id());
        return;
    }
    basePos = house->position();
}

void airBomb::onCollisionEnter(const eng::Contact& contact) {
    const auto landing = GroundLanding::land(*this, contact, done_, explode);
    if (!landing) return;
    eng::World& w = world();
    const std::vector<eng::ColliderHit> hits = BlastArea::column(w.physics(), landing->at.xy());
    // With the house at x = -3, a blast at -2.5 gets order 0, while one at -2 keeps its own.
    if (eng::GameObject* fx = w.get(landing->effect); fx && fx->position().x < basePos.x + kBehindHouse)
        if (auto* sprite = fx->getInChildren<eng::Sprite>(true)) sprite->sortingOrder = 0;
    for (const eng::ColliderHit& hit : hits) {
        const eng::GameObject* target = w.get(hit.object);
        if (target && target->compareTag("enemy")) w.send(hit.object, "hurt", eng::Value{damage}, true);
    }
    GroundLanding::finish(*this, *landing, "explosion");
}

}  // namespace combat
