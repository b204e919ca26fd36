#pragma once
// The stone thrower (template "thrower"; its hit points are the template's): from up to 2 units
// away, each striking frame throws a clone of "stone" to the left, higher for a farther target
// (aimed by the last "Player" object its looks examined), whether or not the target is still
// there. The stone does the harm when it lands.
#include "combat/EnemyBase.h"

namespace combat {

class Thrower : public EnemyBase {
public:
    static constexpr const char* className = "Thrower";
    // The stone leaves the hand this far above the thrower's feet.
    static constexpr float kThrowHeight = 0.3f;
    // Sideways push of every throw, towards the house, in force units.
    static constexpr float kThrowPush = -100.0f;

    eng::ObjectId stone;  // the stone template "stone"

    static void describe(eng::ClassBuilder<Thrower>& c) {
        describeEnemy(c);
        c.state("stone", &Thrower::stone);
    }

    void initOther() override;
    void attack() override;
};

}  // namespace combat
