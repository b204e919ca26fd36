/*
 * Turns repeated overlap queries into entry events: the first box trigger gives the area, its
 * corners go to world units, and the set found is compared with the one kept from the previous
 * call.
 */
#include "combat/TriggerArea.h"

#include <algorithm>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace combat {

namespace {

const eng::Collider* triggerOf(const eng::GameObject& self) {
    for (const eng::Collider* c : self.getAll<eng::Collider>())
        if (c->trigger && c->shape == eng::Collider::Shape::box) return c;
    return nullptr;
}

}  // namespace

std::vector<eng::ColliderHit> TriggerArea::entered(eng::World& world, const eng::GameObject& self) {
    const eng::Collider* area = triggerOf(self);
    if (!area || !self.activeInHierarchy()) {
        inside_.clear();
        return {};
    }
    // The box's corners in world units (the strikes are never turned, so its bounds are the box).
    const eng::Transform2D t = self.worldTransform();
    // Size 2 with offset 0.5 spans -0.5 to 1.5 before the transform.
    const eng::Vec2 half = area->size * 0.5f;
    const eng::Vec2 a = t.apply(area->offset - half);
    const eng::Vec2 b = t.apply(area->offset + half);

    std::vector<eng::ColliderHit> now;
    for (const eng::ColliderHit& hit : world.physics().overlapBox(a, b))
        if (hit.object != self.id() && std::find(now.begin(), now.end(), hit) == now.end()) now.push_back(hit);

    std::vector<eng::ColliderHit> fresh;
    for (const eng::ColliderHit& hit : now)
        if (std::find(inside_.begin(), inside_.end(), hit) == inside_.end()) fresh.push_back(hit);
    // The whole current set is kept, not just the newcomers; otherwise a collider that stays
    // inside would be reported again at every second call.
    inside_ = std::move(now);
    return fresh;
}

}  // namespace combat
