#pragma once
// The bomb thrower's grenade (template "bomb"). The thrower clones it, turns its body dynamic and
// pushes it; it flies by physics alone and bursts on its first contact with the ground, hurting
// every collider tagged "enemy" in the 0.6 x 0.6 square around the landing point.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace combat {

class grenade : public eng::Behaviour {
public:
    // Damage of a grenade thrown at damage level 0; each level adds a tenth of it.
    static constexpr float kBaseDamage = 50.0f;

    eng::ObjectId explode;        // the blast effect template "explode", found at start
    float damage = kBaseDamage;   // hit points per collider in the blast, raised at start

    static void describe(eng::ClassBuilder<grenade>& c) {
        c.state("explode", &grenade::explode);
        c.state("damage", &grenade::damage);
    }

    // Takes the bomb thrower's damage level (hero index 2, element 1 of its upgrade state).
    void start() override;
    void onCollisionEnter(const eng::Contact& contact) override;

private:
    bool burst_ = false;  // a removed grenade stays in physics until the frame ends
};

}  // namespace combat
