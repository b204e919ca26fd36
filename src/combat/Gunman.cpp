/*
 * Assigns one hero's fixed figures: speed, reach, damage, hit points, score, sounds.
 */
#include "combat/Gunman.h"

namespace combat {

void Gunman::initOther() {
    speed = 0.005f;
    detectDis = 3.0f;
    damage = 30.0f;
    hp = 150.0f;
    dieScore = 800;
    attackSFX = "gun";
    startSFX = "";
}

}  // namespace combat
