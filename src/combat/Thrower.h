#pragma once
// The stone thrower (template "thrower"): from as far as its detection reaches, each striking
// frame throws a clone of "stone" to the left, higher for a farther target (aimed by the last
// "Player" object its looks examined), whether or not the target is still there. The stone does the harm when it lands.
#include "combat/EnemyBase.h"

namespace combat {

class Thrower : public EnemyBase {
public:
    static constexpr const char* className = "Thrower";
    using EnemyBase::EnemyBase;
    // The stone leaves the hand this far above the thrower's feet.
    static constexpr float kThrowHeight = 0.3f;
    // Sideways push of every throw, towards the house, in force units.
    static constexpr float kThrowPush = -100.0f;

    eng::ObjectId stone;  // the stone template "stone"

    static void describe(eng::ClassBuilder<Thrower>& c) {
        describeEnemy(c);
        c.state("stone", &Thrower::stone);
    }

    // The kind's row, then the stone template.
    void initOther() override;
    void attack() override;
};

}  // namespace combat
