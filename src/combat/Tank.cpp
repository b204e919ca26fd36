#include "combat/Tank.h"

#include <utility>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace combat {

namespace {

eng::ObjectId childId(const eng::GameObject& self, const char* name) {
    const eng::GameObject* c = self.child(name);
    return c ? c->id() : eng::ObjectId{};
}

void trigger(eng::World& w, eng::ObjectId id, const char* name) {
    if (const eng::GameObject* o = w.get(id))
        if (auto* anim = o->get<eng::Animator>()) anim->setTrigger(name);
}

}  // namespace

void Tank::describe(eng::ClassBuilder<Tank>& c) {
    c.state("speed", &Tank::speed);
    c.state("fireanim", &Tank::fireanim);
    c.state("canMove", &Tank::canMove);
    c.state("endPos", &Tank::endPos);
    c.message("startMove", &Tank::startMove);
}

void Tank::start() {
    fireanim = childId(gameObject(), "tanksmoke");
    gun_ = childId(gameObject(), "gun");
}

void Tank::startMove() {
    eng::GameObject& self = gameObject();
    if (const eng::GameObject* house = find("basement")) {
        eng::Vec3 p = self.position();
        p.x = house->position().x;
        self.setPosition(p);
    }
    if (const eng::GameObject* entry = find("enemy")) endPos = entry->position().x + kEndBeyondEnemy;
    canMove = true;
    core::GameManager::getInstance(world()).playSfx("tank");
}

void Tank::fixedUpdate() {
    const std::optional<eng::Vec2> tap = takeTap();
    if (canMove) {
        drive();
        // Checked even in the step that ends the drive, so a tap then still fires.
        if (tap) onTap(*tap);
    }
    // Only the driving tank runs zombies over. Parked out of sight it stands where zombies that
    // got past a fallen house walk off the field, and must not kill them (and pay for them) there.
    // What it parked on is forgotten, so that the next drive meets everything at the house anew.
    if (canMove)
        crushNewcomers();
    else
        area_.clear();
}

void Tank::update() {
    const eng::Input& in = input();
    const long long frame = world().frameCount();
    if (!in.worldTap() || tapFrame_ == frame) return;
    // This frame ran no physics step (a fast screen, a slow speed): keep the tap for the next one,
    // unless the game is paused.
    tapFrame_ = frame;
    if (world().timeScale() > 0) pendingTap_ = in.pointerWorld;
}

std::optional<eng::Vec2> Tank::takeTap() {
    const eng::Input& in = input();
    const long long frame = world().frameCount();
    if (in.worldTap() && tapFrame_ != frame) {
        tapFrame_ = frame;
        pendingTap_.reset();
        return in.pointerWorld;
    }
    return std::exchange(pendingTap_, std::nullopt);
}

void Tank::drive() {
    eng::GameObject& self = gameObject();
    eng::Vec3 p = self.position() + eng::Vec3{speed, 0, 0};
    if (p.y > kSlopeBottom && p.x > kSlopeStart) p.y -= kSlopeDrop;
    self.setPosition(p);
    if (p.x <= endPos) return;

    self.setPosition(p - eng::Vec3{kRunOff, 0, 0});
    canMove = false;
    if (const eng::GameObject* bar = find("enemyhppbr")) send(bar->id(), "hurt", eng::Value{std::string("tank")}, true);
    core::GameManager::getInstance(world()).stopMusic("tank");
}

void Tank::onTap(eng::Vec2 at) {
    log().info("Clicked");
    eng::World& w = world();
    for (const eng::ColliderHit& hit : w.physics().overlapPoint(at)) {
        const eng::GameObject* o = w.get(hit.object);
        if (o && o->name() == "tank") {
            fire();
            return;
        }
    }
}

void Tank::fire() {
    eng::World& w = world();
    const float ahead = static_cast<float>(random().range(kShotMin, kShotMax + 1));
    const eng::Vec3 at = gameObject().position() + eng::Vec3{ahead, -kShotDrop, 0};
    if (const eng::GameObject* shell = find("tankfire")) {
        const eng::ObjectId id = w.clone(shell->id(), at);
        if (eng::GameObject* blast = w.get(id)) {
            blast->setLocalRotation(0);
            w.remove(id, kShotSeconds);
        }
    }
    trigger(w, fireanim, "fire");
    trigger(w, gun_, "fire");
    core::GameManager::getInstance(world()).playSfx("explosion");
}

void Tank::crushNewcomers() {
    eng::World& w = world();
    for (const eng::ColliderHit& hit : area_.entered(w, gameObject())) {
        const eng::GameObject* o = w.get(hit.object);
        if (!o || !o->compareTag("enemy") || core::GameData::getInstance(world()).isLock) continue;
        send(hit.object, "hurt", eng::Value{random().range(kCrushMin, kCrushMax)}, true);
    }
}

}  // namespace combat
