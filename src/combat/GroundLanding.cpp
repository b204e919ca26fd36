/*
 * Splits a projectile's end in two so that the caller can deal its damage in between. land accepts
 * the first ground contact and places the effect; finish takes the Landing it returned and clears
 * up.
 */
#include "combat/GroundLanding.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace combat {

std::optional<GroundLanding::Landing> GroundLanding::land(eng::Behaviour& projectile, const eng::Contact& contact,
                                                          bool& landed, eng::ObjectId effectTemplate) {
    eng::World& w = projectile.world();
    const eng::GameObject* other = w.get(contact.other);
    if (landed || !other || other->name() != "ground") return std::nullopt;
    // The flag belongs to the caller and outlasts this call, so later ground contacts get nothing.
    landed = true;
    const eng::Vec3 at = projectile.gameObject().position();
    return Landing{at, effectTemplate ? w.clone(effectTemplate, at) : eng::ObjectId{}};
}

void GroundLanding::finish(eng::Behaviour& projectile, const Landing& landing, const std::string& sound) {
    eng::World& w = projectile.world();
    core::GameManager::getInstance(w).playSfx(sound);
    if (landing.effect) w.remove(landing.effect, kEffectSeconds);
    w.remove(projectile.gameObject().id());
}

}  // namespace combat
