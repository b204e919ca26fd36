// An object's local transform is Transform2D::make of its position, rotation and scale, bit for bit,
// signed zeros included: an unrotated object takes a shorter way to it, and a zero of the wrong sign
// would turn a mirrored object's rotation from 180 to -180 degrees (atan2) below it.
#include <cstring>

#include "engine/EngineFixture.h"
#include "engine/Transform2D.h"

using namespace fixture;

namespace {

bool sameBits(const eng::Transform2D& x, const eng::Transform2D& y) { return std::memcmp(&x, &y, sizeof x) == 0; }

TEST_F(EngineTest, TheLocalTransformIsMakeBitForBit) {
    struct Case {
        float rotation;
        eng::Vec2 scale;
    };
    const Case cases[] = {
        {0.0f, {1, 1}},   {-0.0f, {1, 1}},  {0.0f, {-1, 1}},     {-0.0f, {-1, 1}}, {0.0f, {1, -2}},
        {-0.0f, {-1, -2}}, {90.0f, {-1, 1}}, {-12.5f, {0.5f, 3}}, {1e-30f, {-1, 1}},
    };
    eng::GameObject& o = world->createObject("o");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rotation) + (std::signbit(c.rotation) ? " (negative)" : "") + " scale " +
                     std::to_string(c.scale.x) + ", " + std::to_string(c.scale.y));
        o.setLocalPosition({0.25f, -3, 1});
        o.setLocalRotation(c.rotation);
        o.setLocalScale(c.scale);
        const eng::Transform2D made = eng::Transform2D::make({0.25f, -3}, c.rotation, c.scale);
        EXPECT_TRUE(sameBits(o.localTransform(), made));
        EXPECT_EQ(o.localTransform().rotationDeg(), made.rotationDeg());
    }
}

}  // namespace
