/*
 * Overwrites the hero's inherited figures and its attack sound with fixed values.
 */
#include "combat/BladeMan.h"

namespace combat {

void BladeMan::initOther() {
    speed = 0.005f;
    detectDis = 0.2f;
    damage = 20.0f;
    hp = 100.0f;
    dieScore = 200;
    attackSFX = "blade";
    startSFX = "";
}

}  // namespace combat
