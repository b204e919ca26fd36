/*
 * Sets the gate's speed and its dieCoin to zero.
 */
#include "combat/Gate.h"

namespace combat {

void Gate::initOther() {
    speed = 0.0f;
    dieCoin = 0;
}

}  // namespace combat
