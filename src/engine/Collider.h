#pragma once
// A box or circle collider, solid or trigger, with a collision category. Sizes are in world units
// at scale 1 and follow the object's scale. An object with colliders and no Body is a static
// collider that follows its transform.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

class b2Fixture;

namespace eng {

class Collider : public Component {
public:
    static constexpr OwnKind<Collider> kKind{ComponentKind::collider};
    Collider() { addKind(kKind.kind); }
    enum class Shape { box, circle };

    Shape shape = Shape::box;
    Vec2 size{1, 1};    // box: full width and height
    float radius = 0.5f;  // circle
    Vec2 offset;        // from the object's origin, in its local units
    bool trigger = false;
    std::uint16_t category = 1;
    std::uint16_t mask = 0xFFFF;
    float density = 1.0f;
    float friction = 0.4f;
    float restitution = 0.0f;

    std::string_view typeName() const override { return "Collider"; }
    void load(const Json& desc, LoadContext& ctx) override;
    std::unique_ptr<Component> copyLoaded() const override { return std::make_unique<Collider>(*this); }
    void onActivated() override;
    void onDeactivated() override;
    Json inspect() const override;

    // Index among its object's colliders (set when the body is built).
    int index() const { return index_; }

private:
    friend class Physics;
    b2Fixture* fixture_ = nullptr;
    int index_ = 0;
};

}  // namespace eng
