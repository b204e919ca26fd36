/*
 * Picks the receiver of "attack" by the object's name: a "body" sends to its parent, or nothing
 * without one.
 */
#include "combat/attackDetecetor.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace combat {

void attackDetecetor::attackTrigger() {
    const eng::GameObject& self = gameObject();
    if (self.name() == "body") {
        if (self.parent()) world().send(self.parent(), "attack", {}, false);
        return;
    }
    world().send(self.id(), "attack", {}, false);
}

}  // namespace combat
