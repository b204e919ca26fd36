#pragma once
// The jumping zombie (template "wolf"): fast; when it holds a target while x > -0.3 it leaps over
// it instead of fighting (with 89 chances in 99 per physics step), dropping the target. A jump
// lasts 23 physics steps: it rises to 0.78 above its start height, sinks to 0.23 above it and is
// set back on it, carried `speed` to the left each step. Near the house it fights like any zombie.
#include "combat/EnemyBase.h"

namespace combat {

class JumpZombie : public EnemyBase {
public:
    static constexpr const char* className = "JumpZombie";
    using EnemyBase::EnemyBase;
    // Upward distance of a jump's first physics step, and how much less each step rises.
    static constexpr float kJumpStartSpeed = 0.12f;
    static constexpr float kJumpSpeedLoss = 0.01f;
    // The jump ends once its step falls below this (world units per physics step).
    static constexpr float kJumpEndSpeed = -0.1f;
    // Left of this x it no longer jumps.
    static constexpr float kJumpMinX = -0.3f;

    bool isJump = false;
    float jumpYspd = kJumpStartSpeed;  // upward distance of the jump's next physics step
    float jumpStartY = 0;              // the height the jump started at

    static void describe(eng::ClassBuilder<JumpZombie>& c) {
        describeEnemy(c);
        c.state("isJump", &JumpZombie::isJump);
        c.state("jumpYspd", &JumpZombie::jumpYspd);
        c.state("jumpStartY", &JumpZombie::jumpStartY);
    }

    void otherUpdate() override;
};

}  // namespace combat
