#include "combat/airBomb.h"

#include "combat/BlastArea.h"
#include "core/GameManager.h"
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
    eng::World& w = world();
    const eng::GameObject* other = w.get(contact.other);
    if (done_ || !other || other->name() != "ground") return;
    done_ = true;
    const eng::Vec3 at = gameObject().position();
    const eng::ObjectId fxId = explode ? w.clone(explode, at) : eng::ObjectId{};
    const std::vector<eng::ColliderHit> hits = BlastArea::column(w.physics(), at.xy());
    if (eng::GameObject* fx = w.get(fxId); fx && fx->position().x < basePos.x + kBehindHouse)
        if (auto* sprite = fx->getInChildren<eng::Sprite>(true)) sprite->sortingOrder = 0;
    for (const eng::ColliderHit& hit : hits) {
        const eng::GameObject* target = w.get(hit.object);
        if (target && target->compareTag("enemy")) w.send(hit.object, "hurt", eng::Value{damage}, true);
    }
    core::GameManager::getInstance().playSfx("explosion");
    if (fxId) w.remove(fxId, kEffectSeconds);
    w.remove(gameObject().id());
}

}  // namespace combat
