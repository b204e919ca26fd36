#pragma once
// The giant (template "gaint"): slow and very tough; its blow itself carries no damage, but every
// striking frame strikes the ground: a clone of "groundattack" at its feet, and 80 hit points off
// every object tagged "Player" whose collider reaches into the circle of radius 0.5 around its
// feet or the column of that width above it, however high.
#include "combat/EnemyBase.h"

namespace combat {

class Gaint : public EnemyBase {
public:
    static constexpr const char* className = "Gaint";
    using EnemyBase::EnemyBase;
    // Radius of the circle swept straight up from the giant's feet.
    static constexpr float kStrikeRadius = 0.5f;
    // Hit points the strike takes from each object it reaches.
    static constexpr int kStrikeDamage = 80;
    // Life of the ground-strike effect, in seconds of game time.
    static constexpr double kEffectSeconds = 1.2;

    eng::ObjectId explode;  // the ground-strike effect template "groundattack"

    static void describe(eng::ClassBuilder<Gaint>& c) {
        describeEnemy(c);
        c.state("explode", &Gaint::explode);
    }

    // The kind's row, then the ground-strike template.
    void initOther() override;
    void attack() override;
};

}  // namespace combat
