#pragma once
// A rigid body. Static and kinematic bodies move with their object's transform; a dynamic body moves
// by the physics world and writes its position back to the object after each step.
#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;

namespace eng {

class Body : public Component {
public:
    static constexpr OwnKind<Body> kKind{ComponentKind::body};
    Body() { addKind(kKind.kind); }
    enum class Type { staticBody, kinematic, dynamic };

    std::string_view typeName() const override { return "Body"; }
    void load(const Json& desc, LoadContext& ctx) override;
    std::unique_ptr<Component> copyLoaded() const override { return std::make_unique<Body>(*this); }
    void onActivated() override;
    void onDeactivated() override;
    Json inspect() const override;

    Type type() const { return type_; }
    // Switching to dynamic keeps the body where it stands, at rest.
    void setType(Type t);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float g);
    // World units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // A force applied once, for the next step, at a world point (world units, newtons).
    void applyForce(Vec2 force, Vec2 worldPoint);
    void applyImpulse(Vec2 impulse, Vec2 worldPoint);
    float mass() const;

private:
    friend class Physics;
    Type type_ = Type::dynamic;
    float gravityScale_ = 1.0f;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.05f;
    bool fixedRotation_ = false;
    bool bullet_ = false;
    b2Body* body_ = nullptr;
};

}  // namespace eng
