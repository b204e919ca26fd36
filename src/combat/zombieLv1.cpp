/*
 * Runs the base set-up first, so the figures assigned afterwards stand.
 */
#include "combat/zombieLv1.h"

namespace combat {

void zombieLv1::initOther() {
    EnemyBase::initOther();
    speed = -0.005f;
    hp = 60.0f;
    dieCoin = 10;
}

}  // namespace combat
