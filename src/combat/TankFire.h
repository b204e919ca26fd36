#pragma once
// The tank's shell blast (template "tankfire"). A clone acts once, when it starts: every collider
// tagged "enemy" in the column above its position is hurt. Whoever clones it removes it (the tank
// after 2 s; an air bomb uses it as its blast effect, so each air-bomb burst carries this blast too).
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"

namespace combat {

class TankFire : public eng::Behaviour {
public:
    static constexpr float kBaseDamage = 500.0f;

    float damage = kBaseDamage;  // hit points per collider in the column

    static void describe(eng::ClassBuilder<TankFire>& c) { c.state("damage", &TankFire::damage); }

    void start() override;
};

}  // namespace combat
