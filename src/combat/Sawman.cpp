/*
 * Turns the saw hero round at its patrol lines.
 */
#include "combat/Sawman.h"

#include "engine/GameObject.h"

namespace combat {

void Sawman::otherUpdate() {
    HeroBase::otherUpdate();
    eng::GameObject& self = gameObject();
    // At 2.998 with speed 0.005 the next step would reach 3.003, so it turns.
    if (self.position().x + speed > kRightLine && cn % 2 == 0) {
        speed = -speed;
        cn = cn + 1;
    }
    if (self.position().x + speed < kLeftLine && cn % 2 != 0) {
        speed = -speed;
        cn = cn + 1;
    }
    self.setLocalScale({speed >= 0 ? 1.0f : -1.0f, 1.0f});
}

}  // namespace combat
