/*
 * Bursts a dead hero into five loose pieces and sets its own removal for later.
 */
#include "combat/HeroPieces.h"

#include "combat/DebrisBurst.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace combat {

void HeroPieces::explode() {
    const std::array<eng::ObjectId*, 5> pieces{&p1, &p2, &p3, &p4, &p5};
    DebrisBurst::loosen(gameObject(), pieces);
    // Pairs pieces and pushes by index, so their order matters.
    for (std::size_t i = 0; i < pieces.size(); ++i) DebrisBurst::push(world(), *pieces[i], kPushes[i]);
    world().remove(gameObject().id(), DebrisBurst::kLifeSeconds);
}

}  // namespace combat
