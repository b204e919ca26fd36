/*
 * Frees five pieces, pushes each by its entry in kPushes and schedules the removal of the whole
 * burst.
 */
#include "combat/FivePieces.h"

#include "combat/DebrisBurst.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace combat {

void FivePieces::explode() {
    const std::array<eng::ObjectId*, 5> pieces{&p1, &p2, &p3, &p4, &p5};
    DebrisBurst::loosen(gameObject(), pieces);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The upper bound is left out: with sidewaysDraws_ 40, p2 gets an x push from -20 to 19.
        const float r = sidewaysDraws_ > 0 ? static_cast<float>(random().range(0, sidewaysDraws_)) : 0.0f;
        DebrisBurst::push(world(), *pieces[i], {kPushes[i].x + r, kPushes[i].y});
    }
    world().remove(gameObject().id(), DebrisBurst::kLifeSeconds);
}

}  // namespace combat
