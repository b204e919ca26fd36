#pragma once
// The bomb thrower (template "bombman"): its own blow carries no damage; with each
// blow it throws a clone of the grenade template "bomb" towards the target, higher for a farther
// target. The grenade does the harm when it lands.
#include "combat/HeroBase.h"

namespace combat {

class Bombman : public HeroBase {
public:
    static constexpr const char* className = "Bombman";
    using HeroBase::HeroBase;
    // The grenade leaves the hand this far above the hero's feet.
    static constexpr float kThrowHeight = 0.4f;
    // Sideways push of every throw, towards the enemy, in force units.
    static constexpr float kThrowPush = 100.0f;

    eng::ObjectId bomb;  // the grenade template "bomb", found at start

    static void describe(eng::ClassBuilder<Bombman>& c) {
        describeHero(c);
        c.state("bomb", &Bombman::bomb);
    }

    // The kind's row, then the grenade template.
    void initOther() override;
    void attack() override;
};

}  // namespace combat
