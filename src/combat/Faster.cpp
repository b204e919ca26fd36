/*
 * Sets this zombie's figures to fixed values; the negative speed walks left.
 */
#include "combat/Faster.h"

namespace combat {

void Faster::initOther() {
    speed = -0.01f;
    dieScore = 150;
    hp = 150.0f;
    dieCoin = 20;
    dieRage = 15;
}

}  // namespace combat
