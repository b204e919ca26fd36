/*
 * Assigns one hero's fixed figures: speed, reach, damage, hit points, score and sounds.
 */
#include "combat/HeroPistolMan.h"

namespace combat {

void HeroPistolMan::initOther() {
    speed = 0.005f;
    detectDis = 1.8f;
    damage = 20.0f;
    hp = 120.0f;
    dieScore = 400;
    attackSFX = "pistol";
    startSFX = "";
}

}  // namespace combat
