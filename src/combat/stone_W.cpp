#include "combat/stone_W.h"

#include "combat/BlastArea.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace combat {

void stone_W::start() {
    const eng::GameObject* fx = find("dust");
    explode = fx ? fx->id() : eng::ObjectId{};
}

void stone_W::onCollisionEnter(const eng::Contact& contact) {
    eng::World& w = world();
    const eng::GameObject* other = w.get(contact.other);
    if (burst_ || !other || other->name() != "ground") return;
    burst_ = true;
    const eng::Vec3 at = gameObject().position();
    const eng::ObjectId fx = explode ? w.clone(explode, at) : eng::ObjectId{};
    for (const eng::ColliderHit& hit : BlastArea::box(w.physics(), at.xy())) {
        const eng::GameObject* found = w.get(hit.object);
        if (!found || !found->compareTag("Player")) continue;
        // The house is reached through its detector child, which has no "hurt" of its own.
        const eng::ObjectId target = found->name() == "houseDetect" ? found->parent() : hit.object;
        w.send(target, "hurt", eng::Value{kDamage}, false);
    }
    core::GameManager::getInstance().playSfx("za");
    if (fx) w.remove(fx, kEffectSeconds);
    w.remove(gameObject().id());
}

}  // namespace combat
