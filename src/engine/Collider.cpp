#include "engine/Collider.h"

#include "engine/Body.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/SceneBuilder.h"
#include "engine/SceneFields.h"
#include "engine/World.h"

namespace eng {

namespace {
constexpr float kMaxDensity = 10000.0f;
constexpr float kMaxSurface = 100.0f;  // friction and restitution factors
}  // namespace

void Collider::load(const Json& d, LoadContext& ctx) {
    LoadContext::checkKeys(d, {"shape", "size", "radius", "offset", "trigger", "category", "mask", "density", "friction", "restitution"});
    if (d.contains("shape")) {
        const std::string s = d["shape"].is_string() ? d["shape"].get<std::string>() : "";
        if (s == "box") shape = Shape::box;
        else if (s == "circle") shape = Shape::circle;
        else throw FieldError("shape", "expected \"box\" or \"circle\"");
    }
    // Sizes and offsets are scene units at scale 1; a shape has an area; density is mass per square
    // unit. The game's colliders stay within a few hundred units, densities within 130.
    readFieldWithin(d, "size", size, 0.0f, kSceneCoordinateLimit, false);
    readFieldWithin(d, "radius", radius, 0.0f, kSceneCoordinateLimit, false);
    readFieldWithin(d, "offset", offset, -kSceneCoordinateLimit, kSceneCoordinateLimit);
    readField(d, "trigger", trigger);
    readFieldWithin(d, "density", density, 0.0f, kMaxDensity);
    readFieldWithin(d, "friction", friction, 0.0f, kMaxSurface);
    readFieldWithin(d, "restitution", restitution, 0.0f, kMaxSurface);
    if (d.contains("category")) category = ctx.layerBits("category", d["category"]);
    if (d.contains("mask")) mask = ctx.layerBits("mask", d["mask"]);
}

void Collider::onActivated() {
    // The body carries every collider of the object; build it once, for the first collider.
    if (gameObject().get<Collider>() == this && !gameObject().get<Body>()) world().physics().attach(gameObject());
}

void Collider::onDeactivated() {
    if (gameObject().get<Collider>() == this && !gameObject().get<Body>()) world().physics().detach(gameObject());
}

Json Collider::inspect() const {
    Json j{{"shape", shape == Shape::box ? "box" : "circle"}, {"trigger", trigger}};
    if (shape == Shape::box) j["size"] = {size.x, size.y};
    else j["radius"] = radius;
    return j;
}

}  // namespace eng
