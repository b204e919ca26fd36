/*
 * Frees the pieces of a burst and pushes them. Call loosen before push: it fills in the ids that
 * push takes, and a body that is still kinematic does not react to forces.
 */
#include "combat/DebrisBurst.h"

#include <string>

#include "engine/Body.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace combat {

void DebrisBurst::loosen(const eng::GameObject& burst, std::span<eng::ObjectId* const> pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string name = "p";
        // Piece names count from 1: index 0 is "p1".
        name += std::to_string(i + 1);
        const eng::GameObject* piece = burst.child(name);
        *pieces[i] = piece ? piece->id() : eng::ObjectId{};
        // The slot has already been cleared, so a later push skips this piece.
        if (!piece) continue;
        if (auto* body = piece->get<eng::Body>()) body->setType(eng::Body::Type::dynamic);
    }
}

void DebrisBurst::push(eng::World& world, eng::ObjectId piece, eng::Vec2 force) {
    const eng::GameObject* p = world.get(piece);
    if (!p) return;
    if (auto* body = p->get<eng::Body>()) body->applyForce(force, {0, 0});
}

}  // namespace combat
