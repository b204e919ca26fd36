#pragma once
// The exploding zombie (template "exploder"): fast and tough; at its first striking frame it bursts,
// hurting every object tagged "Player" in a 0.4 x 0.2 box centred on it by 200, then stands frozen
// until it is removed two seconds later, without reward unless it is killed in between. Every
// further striking frame before then bursts again.
#include "combat/EnemyBase.h"

namespace combat {

class Exploder : public EnemyBase {
public:
    static constexpr const char* className = "Exploder";
    using EnemyBase::EnemyBase;
    // Half the width and half the height of the blast box, in world units.
    static constexpr float kBlastHalfWidth = 0.2f;
    static constexpr float kBlastHalfHeight = 0.1f;
    // Hit points a burst takes from each object in the box.
    static constexpr int kBlastDamage = 200;
    // The burst zombie leaves the field after this many seconds of game time.
    static constexpr double kRemoveSeconds = 2.0;

    static void describe(eng::ClassBuilder<Exploder>& c) { describeEnemy(c); }

    void attack() override;
};

}  // namespace combat
