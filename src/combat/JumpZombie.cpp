/*
 * Swaps a fight for a leap, then moves the zombie itself until it lands.
 */
#include "combat/JumpZombie.h"

#include "engine/GameObject.h"
#include "engine/Random.h"

namespace combat {

void JumpZombie::otherUpdate() {
    eng::GameObject& self = gameObject();
    if (holdsTarget() && random().range(1, 100) > 10 && !isJump && self.position().x > kJumpMinX) {
        cEnemy = {};
        isJump = true;
        jumpStartY = self.position().y;
        jumpYspd = kJumpStartSpeed;
    }
    if (!isJump) return;
    self.setPosition(self.position() + eng::Vec3{speed, jumpYspd, 0});
    jumpYspd = jumpYspd - kJumpSpeedLoss;
    // After 23 losses 0.12 is about -0.11 and the jump ends; the steps add up to 0.23, hence the
    // reset height.
    if (jumpYspd < kJumpEndSpeed) {
        isJump = false;
        self.setPosition(eng::Vec3{self.position().x, jumpStartY, 0});
    }
}

}  // namespace combat
