/*
 * Flies the plane back and forth from fixedUpdate once startMove has set canmove. A countdown in
 * gap paces both the bombs and the checks for a turn; turn flips the sign of speed, which face and
 * dropBomb read for the direction, and clears canmove when the sortie's last turn is made.
 */
#include "combat/Plane.h"

#include <cmath>

#include "core/GameManager.h"
#include "engine/Body.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace combat {

void Plane::describe(eng::ClassBuilder<Plane>& c) {
    c.state("startPos", &Plane::startPos);
    c.state("canmove", &Plane::canmove);
    c.state("airbomb", &Plane::airbomb);
    c.state("speed", &Plane::speed);
    c.state("gap", &Plane::gap);
    c.state("nTime", &Plane::nTime);
    c.message("startMove", &Plane::startMove);
}

void Plane::start() {
    startPos = gameObject().position();
    const eng::GameObject* bomb = find("airbomb");
    airbomb = bomb ? bomb->id() : eng::ObjectId{};
    face();
}

void Plane::startMove() {
    canmove = true;
    core::GameManager::getInstance(world()).playSfx("plane");
}

void Plane::fixedUpdate() {
    if (!canmove) return;
    // From a fresh 25 the first bomb falls on step 25, after 24 moves, so 2.4 units out at speed
    // 0.1; later ones are 2.5 apart.
    if (--gap <= 0) {
        // Turns are looked at only when a bomb is due, so the plane never turns between drops.
        const eng::Vec3 at = gameObject().position();
        if (at.x + speed < startPos.x || at.x > kFarEdge) turn();
        dropBomb();
        gap = kBombGap;
    }
    eng::GameObject& self = gameObject();
    self.setPosition(self.position() + eng::Vec3{speed, 0, 0});
}

void Plane::turn() {
    speed = -speed;
    face();
    core::GameManager::getInstance(world()).playSfx("plane");
    if (++nTime >= kTurnsPerSortie) {
        nTime = 0;
        canmove = false;
        gameObject().setPosition(startPos);
    }
}

void Plane::dropBomb() {
    eng::World& w = world();
    if (!w.exists(airbomb)) return;
    const eng::Vec3 at = gameObject().position();
    const eng::ObjectId id = w.clone(airbomb, at);
    eng::GameObject* bomb = w.get(id);
    if (!bomb) return;
    bomb->setLocalRotation(0);
    bomb->setLocalScale({speed < 0 ? -1.0f : 1.0f, 1.0f});
    if (auto* body = bomb->get<eng::Body>()) {
        // The switch comes before the push because a force moves only a dynamic body.
        body->setType(eng::Body::Type::dynamic);
        body->applyForce({0, -kDropForce}, at.xy());
    }
}

void Plane::face() {
    eng::GameObject& self = gameObject();
    eng::Vec2 s = self.localScale();
    // Taking the absolute value first keeps the size and makes repeated calls harmless.
    s.x = speed < 0 ? -std::abs(s.x) : std::abs(s.x);
    self.setLocalScale(s);
}

}  // namespace combat
