#pragma once
// The aeroplane's bomb (template "airbomb"). Dropped with a dynamic body, it bursts on its first
// contact with the ground: a clone of the tank's blast "tankfire" appears there and every collider
// tagged "enemy" in the column above the landing point is hurt. Without a house on the field the
// bomb vanishes at once.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/ObjectId.h"

namespace combat {

class airBomb : public eng::Behaviour {
public:
    static constexpr float kBaseDamage = 50.0f;
    // A blast less than this far right of the house is drawn behind the house and the units.
    static constexpr float kBehindHouse = 1.0f;

    eng::ObjectId explode;      // the blast template "tankfire", found at start
    float damage = kBaseDamage;  // hit points per collider in the column
    eng::Vec3 basePos;           // where the house "basement" stood at start

    static void describe(eng::ClassBuilder<airBomb>& c) {
        c.state("explode", &airBomb::explode);
        c.state("damage", &airBomb::damage);
        c.state("basePos", &airBomb::basePos);
    }

    void start() override;
    void onCollisionEnter(const eng::Contact& contact) override;

private:
    bool done_ = false;  // burst, or vanished for want of a house
};

}  // namespace combat
