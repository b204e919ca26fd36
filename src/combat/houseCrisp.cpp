/*
 * Breaks an object into ten pushed pieces as soon as it starts, then schedules its own removal.
 */
#include "combat/houseCrisp.h"

#include <array>

#include "combat/DebrisBurst.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace combat {

void houseCrisp::start() {
    const std::array<eng::ObjectId*, 10> pieces{&p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10};
    // The addresses of p1 to p10 go in, so loosen can fill the very ids that the push loop reads;
    // it has to run first.
    DebrisBurst::loosen(gameObject(), pieces);
    eng::Random& rnd = random();
    for (eng::ObjectId* piece : pieces) {
        // Drawn in this order for every piece: side, then sideways and upward strength.
        const int side = rnd.range(-10, 10);
        const int sideways = rnd.range(100, 200);
        const int up = rnd.range(200, 400);
        // A draw of 0 counts as left: side 0, sideways 150 and up 300 push the piece by {-150,
        // 300}.
        const float dir = side <= 0 ? -1.0f : 1.0f;
        DebrisBurst::push(world(), *piece, {static_cast<float>(sideways) * dir, static_cast<float>(up)});
    }
    world().remove(gameObject().id(), DebrisBurst::kLifeSeconds);
}

}  // namespace combat
