/*
 * Moves the wind left by a fixed step while it blows, then hides it and stops its sound once it is
 * past the end. The start position recorded at start is where each gust is put back, so it must be
 * set before the first "startMove".
 */
#include "combat/Wind.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace combat {

void Wind::describe(eng::ClassBuilder<Wind>& c) {
    c.state("startPos", &Wind::startPos);
    c.state("canMove", &Wind::canMove);
    c.message("startMove", &Wind::startMove);
}

void Wind::start() {
    startPos = gameObject().position();
    show(canMove);
}

void Wind::startMove() {
    eng::GameObject& self = gameObject();
    const float x = self.position().x;
    // With a start at x = 5, a call at 2 is ignored and one at 4.5 starts over. A finished gust
    // rests below -5, so it passes too.
    if (x < startPos.x - kRestartSpan && x > kEnd) return;  // mid-gust
    self.setPosition(startPos);
    canMove = true;
    show(true);
    core::GameManager::getInstance(world()).playSfx("wind");
}

void Wind::fixedUpdate() {
    if (canMove) {
        eng::GameObject& self = gameObject();
        self.setPosition(self.position() + eng::Vec3{-kStep, 0, 0});
        if (self.position().x < kEnd) {
            canMove = false;
            show(false);
            core::GameManager::getInstance(world()).stopMusic("wind");
        }
    }
    // Outside the test on canMove: a wind at rest still hurts heroes who enter it.
    hurtNewcomers();
}

void Wind::show(bool on) {
    if (auto* sprite = gameObject().getInChildren<eng::Sprite>(true)) sprite->visible = on;
}

void Wind::hurtNewcomers() {
    eng::World& w = world();
    for (const eng::ColliderHit& hit : area_.entered(w, gameObject())) {
        const eng::GameObject* o = w.get(hit.object);
        if (o && o->compareTag("Player")) send(hit.object, "hurt", eng::Value{kDamage}, false);
    }
}

}  // namespace combat
