#include "combat/grenade.h"

#include "combat/BlastArea.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace combat {

void grenade::start() {
    const eng::GameObject* fx = find("explode");
    explode = fx ? fx->id() : eng::ObjectId{};
    const int level = core::GameData::getInstance().hero2State[1];
    damage = damage + damage * 0.1f * static_cast<float>(level);
}

void grenade::onCollisionEnter(const eng::Contact& contact) {
    eng::World& w = world();
    const eng::GameObject* other = w.get(contact.other);
    if (burst_ || !other || other->name() != "ground") return;
    burst_ = true;
    const eng::Vec3 at = gameObject().position();
    const eng::ObjectId fx = explode ? w.clone(explode, at) : eng::ObjectId{};
    for (const eng::ColliderHit& hit : BlastArea::box(w.physics(), at.xy())) {
        const eng::GameObject* target = w.get(hit.object);
        if (target && target->compareTag("enemy")) w.send(hit.object, "hurt", eng::Value{damage}, true);
    }
    core::GameManager::getInstance().playSfx("explosion");
    if (fx) w.remove(fx, kEffectSeconds);
    w.remove(gameObject().id());
}

}  // namespace combat
