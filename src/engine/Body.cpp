/*
 * Reads a rigid body's settings from scene JSON and carries later changes through to a Box2D body.
 * Activation asks the physics to attach the object and deactivation to detach it; body_ is null
 * while there is no Box2D body. In that state the type and gravity scale are still stored, while
 * velocities, forces and impulses are dropped.
 */
#include "engine/Body.h"

#include <box2d/box2d.h>

#include "engine/Collider.h"
#include "engine/Sprite.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/SceneBuilder.h"
#include "engine/SceneFields.h"
#include "engine/World.h"

namespace eng {

namespace {
// The ranges of a body's scene fields (the game's bodies use damping up to 6, gravity scales 0 to 1).
constexpr float kMaxDamping = 1000.0f;     // per second
constexpr float kMaxGravityScale = 1000.0f;
}  // namespace

void Body::load(const Json& d, LoadContext&) {
    LoadContext::checkKeys(d, {"bodyType", "gravityScale", "linearDamping", "angularDamping", "fixedRotation", "bullet"});
    // Without the key, type_ keeps the value it had, which is dynamic for a new component.
    if (d.contains("bodyType")) {
        const std::string t = d["bodyType"].is_string() ? d["bodyType"].get<std::string>() : "";
        if (t == "static") type_ = Type::staticBody;
        else if (t == "kinematic") type_ = Type::kinematic;
        else if (t == "dynamic") type_ = Type::dynamic;
        else throw FieldError("bodyType", "expected \"static\", \"kinematic\" or \"dynamic\"");
    }
    // The physics refuses negative damping (it would speed the body up without end). Damping is
    // per second; scaled gravity stays within the coordinates a scene may give.
    readFieldWithin(d, "gravityScale", gravityScale_, -kMaxGravityScale, kMaxGravityScale);
    readFieldWithin(d, "linearDamping", linearDamping_, 0.0f, kMaxDamping);
    readFieldWithin(d, "angularDamping", angularDamping_, 0.0f, kMaxDamping);
    readField(d, "fixedRotation", fixedRotation_);
    readField(d, "bullet", bullet_);
}

void Body::onActivated() { world().physics().attach(gameObject()); }
void Body::onDeactivated() { world().physics().detach(gameObject()); }

void Body::setType(Type t) {
    type_ = t;
    if (!body_) return;
    body_->SetType(t == Type::dynamic ? b2_dynamicBody : t == Type::kinematic ? b2_kinematicBody : b2_staticBody);
    // Box2D returns early from SetType when the type is unchanged, so this wakes a sleeping
    // dynamic body in that case too.
    body_->SetAwake(true);
    // Told last, so the physics finds the Box2D body already switched to its new type.
    world().physics().bodyTypeChanged(objectId());
}

void Body::setGravityScale(float g) {
    gravityScale_ = g;
    if (body_) body_->SetGravityScale(g);
}

Vec2 Body::velocity() const {
    // Zero therefore means either at rest or no Box2D body.
    if (!body_) return {};
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Body::setVelocity(Vec2 v) {
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

// The final true wakes a sleeping body. A point away from the centre of mass adds torque as well,
// and Box2D ignores the call for bodies that are not dynamic.
void Body::applyForce(Vec2 f, Vec2 p) {
    if (body_) body_->ApplyForce({f.x, f.y}, {p.x, p.y}, true);
}

// Unlike a force, an impulse changes the velocity at once, by impulse over mass: 6 on a mass of 2
// adds 3 units per second.
void Body::applyImpulse(Vec2 i, Vec2 p) {
    if (body_) body_->ApplyLinearImpulse({i.x, i.y}, {p.x, p.y}, true);
}

// Zero without a Box2D body, and also for static and kinematic ones, so check it before dividing
// by it.
float Body::mass() const { return body_ ? body_->GetMass() : 0.0f; }

Json Body::inspect() const {
    const Vec2 v = velocity();
    return {{"bodyType", type_ == Type::dynamic ? "dynamic" : type_ == Type::kinematic ? "kinematic" : "static"},
            {"velocity", {v.x, v.y}}};
}

void registerPhysicsComponents(ComponentTypes& types) {
    types.add<Collider>("Collider");
    types.add<Body>("Body");
}

void registerSpriteComponents(ComponentTypes& types) { types.add<Sprite>("Sprite"); }

}  // namespace eng
