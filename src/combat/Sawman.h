#pragma once
// The saw hero (template "sawman"): a heavy close-range fighter that does not walk
// on to the enemy's base but patrols between the lines x = 3 and x = -2, turning (and facing its
// new way) before a step would take it past the line ahead. Its look ahead follows its walking
// direction.
#include "combat/HeroBase.h"

namespace combat {

class Sawman : public HeroBase {
public:
    static constexpr const char* className = "Sawman";
    using HeroBase::HeroBase;
    // The patrol's lines, in world x (they assume the battle scene's layout).
    static constexpr float kRightLine = 3.0f;
    static constexpr float kLeftLine = -2.0f;

    int cn = 0;  // turns made; even: the next turn is at the right line, odd: at the left

    static void describe(eng::ClassBuilder<Sawman>& c) {
        describeHero(c);
        c.state("cn", &Sawman::cn);
    }

    void otherUpdate() override;
};

}  // namespace combat
