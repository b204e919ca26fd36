#pragma once
// The ghost (template "ghost"): one second after it walks onto the line one unit left of the
// enemy's base it vanishes in a cloud ("disappear"): hidden, untouchable, untagged (so heroes and
// the win clean-up pass it by) and four times as fast; three or four seconds later it shows again
// at its normal pace, tagged "enemy". A vanishing is not started again while one is under way
// (from the crossing until it shows again), even when the ghost stands on the line.
#include "combat/EnemyBase.h"

namespace combat {

class Ghoster : public EnemyBase {
public:
    static constexpr const char* className = "Ghoster";
    using EnemyBase::EnemyBase;
    // Pace while hidden, in world units per physics step; seen, it walks at its kind's speed.
    static constexpr float kHiddenSpeed = -0.02f;
    // The vanishing line lies this far left of the enemy's base.
    static constexpr float kLineOffset = 1.0f;
    // Seconds of game time from the crossing to the vanishing, and the cloud's life.
    static constexpr double kVanishSeconds = 1.0;
    static constexpr double kDustSeconds = 1.0;

    eng::ObjectId dust;  // the cloud template "disappear", found at the crossing

    static void describe(eng::ClassBuilder<Ghoster>& c) {
        describeEnemy(c);
        c.state("dust", &Ghoster::dust);
    }

    void otherUpdate() override;

private:
    eng::Routine unvisible();
    // Set when this ghost starts a vanishing: until then neither routine can run, so the crossing
    // test need not ask the routines (a walk of every routine of the field, each step, per ghost).
    // Cleared once both have ended, however they ended (finished, or stopped by a deactivation).
    bool vanishStarted_ = false;
    eng::Routine revisible();
};

}  // namespace combat
